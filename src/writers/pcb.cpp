// Format 4: PCBOARD.SYS, one binary record of 128 bytes.
#include "writers/pcb.h"

#include "driver/run.h"
#include "records/door_sys.h"
#include "records/line.h"
#include "records/user_dat.h"
#include "writers/caller.h"
#include "writers/writers.h"

// Kept between calls, but make_pcb sets every member each time, so nothing of an earlier caller
// stays in the record.
PCB_REC pcb;

void put_le16(char (&dst)[2], std::int16_t v)
{
	// Going through unsigned makes the shift bring in zeros for negative values too. 9999 is
	// 0x270f and is stored as 0f 27; -2 is stored as fe ff.
	auto u = static_cast<std::uint16_t>(v);
	dst[0] = static_cast<char>(u & 0xff);
	dst[1] = static_cast<char>(u >> 8);
}

void put_le32(char (&dst)[4], std::int32_t v)
{
	auto u = static_cast<std::uint32_t>(v);
	for (char &b : dst) {
		b = static_cast<char>(u & 0xff);
		u >>= 8;
	}
}

void make_pcb()
{
	const DSYS_REC &d = door_sys;
	PCB_REC &p = pcb;
	std::int16_t recnum = read_num16(d.user_number);
	// A rate that reads as 0 also counts as local for the modem field, even when the port is not
	// COM0:.
	bool shown_local = local_caller() || read_num(d.baud_rate) == 0;
	// Fills `ufnm`, which the first-name field takes below, so it has to run before that.
	split_name();

	put_flag(p.display, true);
	put_flag(p.printer, false);
	put_flag(p.sysop_page, d.page_on[0] == 'Y');
	put_flag(p.caller_alarm, false);
	p.sysop_flag[0] = ' ';
	put_flag(p.is_mnp, user_dat.mnp[0] == 'Y');
	// Where DOOR.SYS is alone, line 39 says N for most packages' colour callers:
	// line 20 is what the caller has, as the ANSI flag took it.
	if (d.parity[0] == '7')
		p.graphics_mode[0] = '7';
	else if (dsys_alone)
		p.graphics_mode[0] = user_dat.ansi[0];
	else
		p.graphics_mode[0] = d.ansi_ok[0] ? d.ansi_ok[0] : ' ';
	p.node_chat_status[0] = 'U';
	put_left(p.serial_baud, d.dte_rate);
	// "Local" is exactly as wide as this five-byte field.
	put_left(p.modem_baud, shown_local ? "Local" : d.baud_rate);
	put_le16(p.user_rec_num, recnum);
	put_left(p.first_name, ufnm);
	put_left(p.password, d.pword);
	put_le16(p.time_on_current, 0);
	put_le16(p.time_on_today, 0);
	put_right(p.logon_time, d.this_call_time);
	put_le16(p.time_allowed, 0);
	put_le16(p.k_down_allowed, 9999);
	p.board_area[0] = ' ';
	put_left(p.has_seen, "");
	put_left(p.has_Y, "");
	put_le16(p.high_add_time, 0);
	put_le16(p.time_chatting, 0);
	put_left(p.language, "");
	put_left(p.user_name, d.name);
	put_le16(p.time_remaining, minsleft);
	// One binary byte, not a digit: node 3 is stored as the byte 3, and a number above 255 keeps
	// its low eight bits, so 300 becomes 44.
	p.node_num[0] = static_cast<char>(read_num(d.node) & 0xff);
	put_left(p.event_time, "00:00");
	put_flag(p.event__flag, false);
	put_flag(p.event_slide, true);
	put_le32(p.msg_num, 0);
	p.com_port[0] = compt[3];
	put_left(p.internal, "");
	// The record goes out as it lies in memory. That works because its members are all char
	// arrays, which leave no padding, and the numbers were already put in file order.
	out_write(doorout, &p, sizeof p);
}
