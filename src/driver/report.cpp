/*
 * Formats a message twice from the same arguments, for the console and for the log, and ends the
 * run. A failure passes through both texts, the handle hint and the drop file's removal before
 * end_run throws to norvane_main or closes the files and exits.
 */
#include "driver/report.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "driver/run.h"
#include "platform/platform.h"

std::int64_t t;
int status;
bool log_lost;

namespace {

__attribute__((format(printf, 1, 0)))
std::string format(const char *fmt, va_list ap)
{
	va_list aq;
	// Measuring uses up a list, so it gets a copy and `ap` is still whole for the second pass.
	va_copy(aq, ap);
	int n = std::vsnprintf(nullptr, 0, fmt, aq);
	va_end(aq);
	std::string s(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
	if (n > 0)
		std::vsnprintf(s.data(), s.size() + 1, fmt, ap);
	return s;
}

__attribute__((format(printf, 1, 0), format(printf, 2, 0)))
void vreport(const char *con, const char *log_body, va_list ap)
{
	va_list aq;
	va_copy(aq, ap);
	con_write(format(con, aq));
	va_end(aq);
	std::string rec = "\n";
	rec += time_text(t);
	rec += format(log_body, ap);
	log_record(rec);
}

} // namespace

void end_run(int code)
{
	status = code;
#if __cpp_exceptions
	throw run_end{code};
#else
	close_run();
	exit_process(code);
#endif
}

void log_record(const std::string &rec)
{
	if (!log_append(rec) && !log_lost) {
		log_lost = true;
		con_write("Error writing NORVANE.LOG - this record is lost\n");
	}
}

void tell_no_handle()
{
	if (no_handle_left())
		report("Too many files open - set FILES=30 or more in CONFIG.SYS\n",
		       "Too many files open - set FILES=30 or more in CONFIG.SYS\n");
}

void report(const char *con, const char *log_body, ...)
{
	va_list ap;
	va_start(ap, log_body);
	vreport(con, log_body, ap);
	va_end(ap);
}

void fail(int code, const char *con, const char *log_body, ...)
{
	va_list ap;
	va_start(ap, log_body);
	vreport(con, log_body, ap);
	va_end(ap);
	tell_no_handle();
	// Must come before end_run, which does not return: close_run closes the inputs and the log,
	// not the drop file.
	drop_output();
	end_run(code);
}
