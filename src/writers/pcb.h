// PCBOARD.SYS: the 128-byte record and the encoders that lay its fields down.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

struct PCB_REC {
	char display[2];		// 0
	char printer[2];		// 2
	char sysop_page[2];		// 4
	char caller_alarm[2];		// 6
	char sysop_flag[1];		// 8
	char is_mnp[2];			// 9
	char graphics_mode[1];		// 11
	char node_chat_status[1];	// 12
	char serial_baud[5];		// 13
	char modem_baud[5];		// 18
	char user_rec_num[2];		// 23
	char first_name[15];		// 25
	char password[12];		// 40
	char time_on_current[2];	// 52
	char time_on_today[2];		// 54
	char logon_time[5];		// 56
	char time_allowed[2];		// 61
	char k_down_allowed[2];		// 63
	char board_area[1];		// 65
	char has_seen[5];		// 66
	char has_Y[5];			// 71
	char high_add_time[2];		// 76
	char time_chatting[2];		// 78
	char language[4];		// 80
	char user_name[25];		// 84
	char time_remaining[2];		// 109
	char node_num[1];		// 111
	char event_time[5];		// 112
	char event__flag[2];		// 117
	char event_slide[2];		// 119
	char msg_num[4];		// 121
	char com_port[1];		// 125
	char internal[2];		// 126
};
static_assert(sizeof(PCB_REC) == 128);
static_assert(offsetof(PCB_REC, is_mnp) == 9 && offsetof(PCB_REC, serial_baud) == 13 &&
	      offsetof(PCB_REC, user_rec_num) == 23 && offsetof(PCB_REC, password) == 40 &&
	      offsetof(PCB_REC, logon_time) == 56 && offsetof(PCB_REC, k_down_allowed) == 63 &&
	      offsetof(PCB_REC, has_Y) == 71 && offsetof(PCB_REC, language) == 80 &&
	      offsetof(PCB_REC, user_name) == 84 && offsetof(PCB_REC, time_remaining) == 109 &&
	      offsetof(PCB_REC, node_num) == 111 && offsetof(PCB_REC, event__flag) == 117 &&
	      offsetof(PCB_REC, msg_num) == 121 && offsetof(PCB_REC, com_port) == 125 &&
	      offsetof(PCB_REC, internal) == 126);

extern PCB_REC pcb;

// Two's complement, low byte first, whatever the host's own order.
void put_le16(char (&dst)[2], std::int16_t v);
void put_le32(char (&dst)[4], std::int32_t v);

// The text at the start of the field, blank-filled, cut at the field's width.
template <std::size_t W>
void put_left(char (&dst)[W], std::string_view text)
{
	std::size_t n = text.size() < W ? text.size() : W;
	std::memset(dst, ' ', W);
	std::memcpy(dst, text.data(), n);
}

// The text at the end of the field, blank-filled in front; a longer text keeps its start.
template <std::size_t W>
void put_right(char (&dst)[W], std::string_view text)
{
	std::size_t n = text.size() < W ? text.size() : W;
	std::memset(dst, ' ', W);
	std::memcpy(dst + (W - n), text.data(), n);
}

// A yes/no flag as the door reads it: "-1" or " 0".
inline void put_flag(char (&dst)[2], bool yes)
{
	put_left(dst, yes ? "-1" : " 0");
}
