/*
 * Reads an open DOOR.SYS into the global record, one line per member in file order, and takes the
 * short port name, the baud code and the minutes from the text just stored. The reader closes the
 * file itself. Two later passes rewrite the port and four dates in place, so the record must be
 * read first; read_dsys runs neither of them.
 */
#include "records/door_sys.h"

#include <cstring>

#include "platform/platform.h"
#include "records/line.h"

DSYS_REC door_sys;
char compt[5];
std::int16_t baudflag;
std::int16_t minsleft;

namespace {

std::int16_t baud_code(std::int32_t n)
{
	// The match is exact: 14400 gives 5, and so does the 0 that read_num returns for a line
	// without digits.
	switch (n) {
	case 300: return 1;
	case 1200: return 2;
	case 2400: return 0;
	case 9600: return 3;
	case 19200: return 4;
	default: return 5;
	}
}

} // namespace

void read_dsys(text_in &f)
{
	DSYS_REC &d = door_sys;

	store(d.com_port, next_line(f));
	// Four characters fit beside the NUL, so "COM1:" loses its colon here, and "COM12:" becomes
	// "COM1".
	store(compt, d.com_port);
	store(d.baud_rate, next_line(f));
	baudflag = baud_code(read_num(d.baud_rate));
	store(d.parity, next_line(f));
	store(d.node, next_line(f));
	store(d.dte_rate, next_line(f));
	store(d.scr_disp, next_line(f));
	store(d.prt_on, next_line(f));
	store(d.page_on, next_line(f));
	store(d.caller_alarm, next_line(f));
	store(d.name, next_line(f));
	store(d.from, next_line(f));
	store(d.v_phone, next_line(f));
	store(d.d_phone, next_line(f));
	store(d.pword, next_line(f));
	store(d.seclevel, next_line(f));
	store(d.num_calls, next_line(f));
	store(d.laston, next_line(f));
	store(d.secsleft, next_line(f));
	store(d.minleft, next_line(f));
	minsleft = read_num16(d.minleft);
	store(d.grmode, next_line(f));
	store(d.page_length, next_line(f));
	store(d.expert_mode, next_line(f));
	store(d.confs, next_line(f));
	// A line with commas is the rest of a long conference list, not line 24.
	while (read_line(f, fin) && (fin.find(',') != std::string::npos || f.cut_comma))
		;
	store(d.conf_from, fin);
	store(d.exp_date, next_line(f));
	store(d.user_number, next_line(f));
	store(d.protocol, next_line(f));
	store(d.ups, next_line(f));
	store(d.downs, next_line(f));
	store(d.dk, next_line(f));
	store(d.dk_max, next_line(f));
	store(d.bday, next_line(f));
	store(d.gapmain, next_line(f));
	store(d.gapgen, next_line(f));
	store(d.sysop_name, next_line(f));
	store(d.u_alias, next_line(f));
	store(d.event_time, next_line(f));
	store(d.mnp_stat, next_line(f));
	store(d.ansi_ok, next_line(f));
	store(d.rec_lock, next_line(f));
	store(d.bbs_color, next_line(f));
	store(d.time_cred, next_line(f));
	store(d.new_scan, next_line(f));
	store(d.this_call_time, next_line(f));
	store(d.last_call_time, next_line(f));
	store(d.max_files, next_line(f));
	store(d.dl_today, next_line(f));
	store(d.tot_k_ul, next_line(f));
	store(d.tot_k_dl, next_line(f));
	store(d.user_comment, next_line(f));
	store(d.tot_doors_open, next_line(f));
	store(d.tot_msgs_posted, next_line(f));
	close_in(f);
}

void colon_port(char (&com_port)[16])
{
	// The tests run left to right and stop at a NUL, so a text as short as "COM" is not read past
	// its end.
	if (std::strncmp(com_port, "COM", 3) == 0 && is_digit(com_port[3]) &&
	    com_port[4] == '\0') {
		com_port[4] = ':';
		com_port[5] = '\0';
	}
}

namespace {

// MM/DD/1YY, and nothing else, becomes MM/DD/YY.
void two_digit_year(char (&date)[16])
{
	static const char form[] = "99/99/199";	// 9: any digit; its NUL ends the date
	// The form's NUL is compared too, so a longer date fails there, and a shorter one fails at its
	// own NUL.
	for (std::size_t i = 0; i < sizeof form; i++)
		if (form[i] == '9' ? !is_digit(date[i]) : date[i] != form[i])
			return;
	// Two digits and the NUL move left over the 1: 07/04/101 becomes 07/04/01. The ranges overlap,
	// hence memmove.
	std::memmove(date + 6, date + 7, 3);
}

} // namespace

void two_digit_years(DSYS_REC &d)
{
	// A second pass changes nothing, since a shortened date no longer fits the form.
	for (char (*date)[16] : {&d.laston, &d.exp_date, &d.bday, &d.new_scan})
		two_digit_year(*date);
}
