// Built into NORVANE.COM and, for its tests, into the host's test binary.
#include "platform/dos/answers.h"

#include "platform/shared.h"

int open_refusal(std::uint32_t ax, std::uint32_t (*extended)())
{
	if (ax != dos_denied && ax != dos_sharing)
		return static_cast<int>(ax);
	return extended() == dos_sharing ? dos_sharing : dos_denied;
}

// One write at what is then the end of the file, so nodes that share the
// log on a network drive add whole records. The cut-back is made only while
// the part is still the last thing in the file: a record another node
// added after it is not for this run to take.
bool append_record(const log_calls &dos, int h, const char *rec, std::size_t n)
{
	std::int32_t start = dos.seek(h, 2, 0);
	std::size_t done = dos.write(h, rec, n);
	if (done == n)
		return true;
	if (done > 0 && start >= 0 && dos.seek(h, 2, 0) == start + static_cast<std::int32_t>(done) &&
	    dos.seek(h, 0, start) == start)
		dos.write(h, rec, 0);
	return false;
}

std::size_t write_through(write_call call, int h, const char *p, std::size_t n)
{
	std::size_t done = 0;
	do {
		std::size_t chunk = n - done > 0xfff0 ? 0xfff0 : n - done;
		std::int32_t wrote = call(h, p + done, chunk);
		if (wrote < 0)
			break;
		done += static_cast<std::size_t>(wrote);
		if (static_cast<std::size_t>(wrote) != chunk)
			break;
	} while (done < n);
	return done;
}

// DOS keeps the date and the time apart: a date read after midnight with a
// time read before it would be a day ahead.
void read_clock(dos_reply (*ask)(std::uint32_t ax), dos_reply &date, dos_reply &time)
{
	dos_reply again;
	do {
		date = ask(0x2a00);
		time = ask(0x2c00);
		again = ask(0x2a00);
	} while (date.cx != again.cx || date.dx != again.dx);
}
