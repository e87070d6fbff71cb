#include "driver/run.h"

#include <cstdio>
#include <cstring>

#include "access/options.h"
#include "driver/formats.h"
#include "driver/report.h"
#include "records/cfg.h"
#include "records/door_sys.h"
#include "records/line.h"
#include "records/user_dat.h"
#include "writers/link.h"

std::int16_t outform;
std::string opfile;
std::string dropname;
out_file doorout;
bool dropcase;
bool dsys_alone;

namespace {

const char progname[] = "Norvane";

bool output_open;	// from the drop file's creation on, a failure deletes it
text_in dsys, udat, cfg;
std::string nvcf;
std::string bbs_dsys;	// the BBS's DOOR.SYS by its name on disk, looked up once
std::string door_env;	// NORVANE_DOOR's digits: the door number where DOOR.SYS is alone

std::string format_line(std::size_t i)
{
	char buf[128];
	std::snprintf(buf, sizeof buf, "%zu  - %s (%s)\n", i, bbsdrops[i], bbsbase[i]);
	return buf;
}

[[noreturn]] void usage()
{
	clear_screen();
	con_printf("\n\n%s version 2.01 - drop file converter and door guard\n", progname);
	con_printf("\n%s x path options\n", progname);
	con_printf("\n x = id code for desired dropfile format\n");
	con_printf(" path = output path (without filename) for drop file\n");
	con_printf(" options = optional command triggers\n");
	con_printf("\nExample:\n");
	con_printf("%s 0 c:\\wildcat\\door\\ ASWAP\n", progname);
	con_printf("See DOC file for command options/explanations\n");
	con_printf("\nSupported dropfile formats: \n");
	for (std::size_t i = 0; i < nformats; i++)
		con_write(format_line(i));
	end_run(255);
}

// Beside the node's files unless NORVANE_LOG names a directory of its own:
// some BBSes empty the directory they leave DOOR.SYS in, the log with it.
std::string log_name()
{
	const char *v = env_log();
	std::string dir = v ? v : "";
	if (!dir.empty() && !ends_in_sep(dir))
		dir += sep_char;
	return dos_name(dir + "NORVANE.LOG");
}

void open_errorlog()
{
	if (!open_log(log_name())) {
		con_printf("Error opening NORVANE.LOG - no error logging wll be done.\n");
		tell_no_handle();	// on the console alone: there is no log
	}
}

// The number is shown as typed, less its leading zeros, however long.
void check_format(const char *x)
{
	if (*x < '0' || *x > '9')
		fail(255, "\n\nNon-numeric specified as dropfile type  %s aborted\n",
		     "Non-numeric specified as dropfile type  %s aborted\n", progname);
	while (x[0] == '0' && x[1] >= '0' && x[1] <= '9')
		x++;
	std::size_t n = std::strspn(x, "0123456789");
	if (n == 1) {
		outform = static_cast<std::int16_t>(*x - '0');
		return;
	}
	std::string num(x, n);
	std::string head = "Dropfile selection value (";
	head += num;
	head += ") invalid. Supported are:\n";
	std::string con = "\n\n", log = "\n";
	con += head;
	log += time_text(t);
	log += head;
	for (std::size_t i = 0; i < nformats; i++) {
		con += format_line(i);
		log += format_line(i);
	}
	con += "Dropfile selction value invalid. See DOC for supported types";
	log += "Dropfile selction value invalid. See DOC for supported types";
	con_write(con);
	log_record(log);
	end_run(255);
}

// What DOOR32.SYS and BBSDEV.DRP tell the door beyond the caller. Read for
// those formats alone, before the option words: a setting the other formats
// never use cannot end their runs.
void read_link()
{
	if (outform < 8)
		return;
	const char *v = env_comm();
	if (v && *v && !read_comm(v, comm))
		fail(255, "NORVANE_COMM=%s is not known - use local, stdio, socket:N or serial:N\n",
		     "NORVANE_COMM=%s is not known - use local, stdio, socket:N or serial:N\n", v);
	v = env_encoding();
	if (v && *v && !read_encoding(v, utf8_in))
		fail(255, "NORVANE_ENCODING=%s is not known - use IBM437 or UTF-8\n",
		     "NORVANE_ENCODING=%s is not known - use IBM437 or UTF-8\n", v);
	v = env_bbsid();
	if (v && *v && !usable_bbsid(v))
		fail(255, "NORVANE_BBSID=%s cannot be used - give it in 1 to 60 printable characters\n",
		     "NORVANE_BBSID=%s cannot be used - give it in 1 to 60 printable characters\n", v);
	bbsid = v ? v : "";
}

// Door kits built for Linux look for door.sys, chain.txt, ... only.
void read_dropcase()
{
	std::string v = env_dropcase() ? env_dropcase() : "";
	for (char &c : v)
		c = to_lower(c);
	dropcase = v == "lower";
}

// The BBSes that write DOOR.SYS alone give no door number: the sysop types
// it into the door's command line, and the door's script sets NORVANE_DOOR.
void read_input()
{
	const char *v = env_input();
	if (!v || !*v)
		return;
	if (!same_letters(v, "DOOR.SYS"))
		fail(255, "NORVANE_INPUT=%s is not known - use DOOR.SYS, or leave it unset\n",
		     "NORVANE_INPUT=%s is not known - use DOOR.SYS, or leave it unset\n", v);
	dsys_alone = true;
	const char *door = env_door();
	if (!door_digits(door ? door : "", door_env))
		fail(255, "NORVANE_DOOR=%s is no door number - use 1 to 3 digits\n",
		     "NORVANE_DOOR=%s is no door number - use 1 to 3 digits\n", door);
}

void create_output(const char *path)
{
	opfile = std::string(path) + drop_file();
	// Such a door finds only its exact lower-case name, so no other case will do.
	dropname = dropcase ? opfile : dos_name(opfile);
	bbs_dsys = dos_name("DOOR.SYS");
	if (file_exists(dropname) && same_file(dropname, bbs_dsys))
		fail(255, "\n\nOutput file %s is the BBS's own DOOR.SYS - not overwritten\n",
		     "Output file %s is the BBS's own DOOR.SYS - not overwritten\n", dropname.c_str());
	if (!create_out(doorout, dropname, mode[outform][2] == 't'))
		fail(255, "\n\nCannot open output file %s\n", "Cannot open output file %s\n", dropname.c_str());
	// Room for the longest drop file at once, low in NORVANE.COM's small
	// heap: grown step by step it would leave holes the writers cannot use.
	doorout.data.reserve(2048);
	output_open = true;
}

void sign_on(const char *path)
{
	con_printf("%s - version 2.01\n", progname);
	con_printf("Drop file converter and door guard for Wildcat! nodes\n");
	con_printf(dsys_alone ? "\nReading the caller from DOOR.SYS alone (NORVANE_INPUT)\n"
			      : "\nWildcat DOOR.SYS and USERINFO.DAT found\n");
	con_printf("\nOutput file will be: %s \n", dropname.c_str());
	// The file goes beside that directory, as typed, while the door may
	// start on an older one inside it.
	if (*path && !ends_in_sep(path) && is_dir(path))
		report("Note: %s is a directory - end the path with %c to write into it\n",
		       "Note: %s is a directory - end the path with %c to write into it\n", path, sep_char);
}

// A DOOR.SYS that is only this run's own new output is no BBS file.
bool bbs_file(const std::string &name)
{
	return file_exists(name) && !(output_open && same_file(name, dropname));
}

void open_dsys()
{
	if (!open_in(dsys, bbs_dsys))
		fail(255, "Cannot open DOOR.SYS for reading\n", "Cannot open DOOR.SYS for reading\n");
}

// One input open at a time, beside the log and the drop file: MS-DOS's
// default FILES=8 has no more to give a run whose console is redirected.
// The opens are still tried in the order their messages win, the reads
// made in the order configuration, USERINFO.DAT, DOOR.SYS. Where DOOR.SYS
// is alone, a USERINFO.DAT lying here is some other BBS's, or stale: it is
// neither looked for nor opened.
void read_inputs()
{
	if (!bbs_file(bbs_dsys))
		fail(255, "Cannot find DOOR.SYS in current directory\n",
		     "Cannot find DOOR.SYS in current directory\n");
	std::string ud = dsys_alone ? "" : dos_name("USERINFO.DAT");
	if (!dsys_alone && !bbs_file(ud))
		fail(255, "Cannot find USERINFO.DAT in current directory\n",
		     "Cannot find USERINFO.DAT in current directory\n");
	nvcf = find_on_path("NORVANE.CFG", env_path());
	if (nvcf.empty())
		fail(255, "Cannot find NORVANE.CFG in DOS path\n", "Cannot find NORVANE.CFG in DOS path\n");
	if (!open_in(cfg, nvcf))
		fail(255, "NORVANE.CFG cannot be opened for reading\n",
		     "NORVANE.CFG cannot be opened for reading\n");
	read_cfg(cfg);
	if (dsys_alone) {
		open_dsys();
		read_dsys(dsys);
		colon_port(door_sys.com_port);
		two_digit_years(door_sys);
		udat_from_dsys(t, door_env);
		// Line 44 as worked out (a 12-hour 03:16 read after noon is 15:16):
		// every drop file that carries the time the call began carries this one.
		store(door_sys.this_call_time, std::string_view(user_dat.call_time, 5));
	} else {
		open_dsys();	// read last, but its message wins over USERINFO.DAT's
		close_in(dsys);
		if (!open_in(udat, ud))
			fail(255, "Cannot open USERINFO.DAT for reading\n",
			     "Cannot open USERINFO.DAT for reading\n");
		read_udat(udat);
		open_dsys();
		read_dsys(dsys);
	}
}

[[noreturn]] void finish()
{
	bool ok = close_out(doorout);
	if (!ok)
		fail(255, "Cannot write output file %s\n", "Cannot write output file %s\n", dropname.c_str());
	output_open = false;
	end_run(outform);
}

void reset_run()
{
	t = 0;
	status = 0;
	outform = 0;
	opfile.clear();
	dropname.clear();
	bbs_dsys.clear();
	output_open = false;
	log_lost = false;
	dropcase = false;
	dsys_alone = false;
	door_env.clear();
	reset_link();
	cfg_dat = {};
	door_sys = {};
	user_dat = {};
	std::memset(compt, 0, sizeof compt);
	baudflag = minsleft = 0;
	std::strcpy(timp, "        ");
	std::strcpy(datp, "        ");
	std::memset(datetime, 0, sizeof datetime);
	reset_options();
}

} // namespace

std::string drop_file()
{
	std::string name = bbsdrops[outform];
	if (dropcase)
		for (char &c : name)
			c = to_lower(c);
	return name;
}

void drop_output()
{
	if (output_open)
		discard_out(doorout, dropname);
	output_open = false;
}

void run(int argc, char **argv)
{
	guard_std_streams();
	t = clock_now();
	if (argc < 3 || argv[1][0] == '?')
		usage();
	open_errorlog();
	// Before any word is taken: the cut may have shortened any of them.
	if (int limit = command_line_cut())
		fail(255,
		     "The command line is too long for DOS and may have been cut - "
		     "keep it under %d characters after NORVANE\n",
		     "The command line is too long for DOS and may have been cut - "
		     "keep it under %d characters after NORVANE\n",
		     limit);
	check_format(argv[1]);
	read_link();
	if (argc > 3)
		get_options(argc, argv);
	read_dropcase();
	read_input();
	clear_screen();
	create_output(argv[2]);
	sign_on(argv[2]);
	read_inputs();
	if (opts)
		check_caller();
	// The line buffer's room goes back before the writer builds its texts.
	fin = std::string();
	writers[outform]();
	finish();
}

void close_run()
{
	close_in(cfg);
	close_in(udat);
	close_in(dsys);
	close_log();
}

int norvane_main(int argc, char **argv)
{
	reset_run();
#if __cpp_exceptions
	try {
		run(argc, argv);
	} catch (const run_end &e) {
		status = e.code;
	}
	// As the end of the process would: the console flushed, the files closed.
	std::fflush(stdout);
	close_run();
	return status;
#else
	run(argc, argv);
#endif
}
