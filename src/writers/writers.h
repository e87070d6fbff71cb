// One writer per drop-file format; each writes its whole file to doorout.
#pragma once

void make_callinfo();	// 0 CALLINFO.BBS
void make_dorinfo();	// 1 DORINFO1.DEF
void make_chain();	// 2 CHAIN.TXT
void make_gap();	// 3 DOOR.SYS, GAP and older
void make_pcb();	// 4 PCBOARD.SYS
void make_dsys();	// 5 DOOR.SYS, WC3 and newer
void make_doorway();	// 6 DOOR.SYS for DOORWAY
void make_spitfire();	// 7 SFDOORS.DAT
void make_door32();	// 8 DOOR32.SYS
void make_bbsdev();	// 9 BBSDEV.DRP
