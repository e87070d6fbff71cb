#include "access/options.h"

#include <algorithm>
#include <string_view>

#include "driver/report.h"
#include "platform/platform.h"
#include "records/line.h"

std::int16_t opts;
std::int16_t alias;
std::int16_t timelim;
std::int16_t minsec;
std::int16_t onesec = -1;
std::int16_t conck;
std::string conflim = "ALL";
std::int16_t nodelck;
std::string nodelim = "ALL";
std::int16_t twitck;
std::int16_t openck;

namespace {

// Each action gets the index of its option word and returns the index of
// the first word it did not use.
using action = int (*)(int i, int argc, char **argv);

// The word after the option word; a trailing option word has an empty value.
const char *value(int i, int argc, char **argv)
{
	return i + 1 < argc ? argv[i + 1] : "";
}

bool digits_only(const char *s)
{
	for (; *s; s++)
		if (*s < '0' || *s > '9')
			return false;
	return true;
}

// A digit text's whole value, held at a ceiling above every range so that
// no number of digits wraps back into one.
std::int32_t whole(const char *s)
{
	std::int32_t v = 0;
	for (; *s; s++)
		v = std::min(v * 10 + (*s - '0'), 100000);
	return v;
}

// True when the word's leading number is not 0, however many digits it has.
bool reads_nonzero(const char *s)
{
	while (is_space(*s))
		s++;
	if (*s == '+' || *s == '-')
		s++;
	for (; *s >= '0' && *s <= '9'; s++)
		if (*s != '0')
			return true;
	return false;
}

// The list words from i + 1 on, each as typed and followed by a blank. A
// word reading as 0 ends the list and is taken as the next option word;
// conference 0 exists, so CONFS keeps a word that starts with the digit 0.
int build_list(std::string &lim, bool zero_ok, int i, int argc, char **argv)
{
	lim.assign(1, ' ');
	int j = i + 1;
	for (; j < argc; j++) {
		const char *w = argv[j];
		if (!reads_nonzero(w) && !(zero_ok && w[0] == '0'))
			break;
		lim += w;
		lim += ' ';
	}
	return j;
}

int opt_aswap(int i, int, char **)
{
	alias = 1;
	return i + 1;
}

int opt_tlimit(int i, int argc, char **argv)
{
	const char *v = value(i, argc, argv);
	if (!digits_only(v))
		fail(255, "Invalid value for time following TLIMIT. Must be 1-999",
		     "Invalid value for time following TLIMIT. Must be 1-999");
	std::int32_t n = whole(v);
	if (n < 1 || n > 999)
		fail(255, "Time limit value out of range. Must be 1-999",
		     "Time limit value out of range. Must be 1-999");
	timelim = static_cast<std::int16_t>(n);
	return i + 2;
}

int opt_slimit(int i, int argc, char **argv)
{
	const char *v = value(i, argc, argv);
	if (!digits_only(v))
		fail(255, "Invalid value for time following SLIMIT. Must be numeric",
		     "Invalid value for time following SLIMIT. Must be numeric");
	std::int32_t n = whole(v);
	if (n < 1 || n > 9999)
		fail(255, "MINSEC security level out of range. Must be 1-9999",
		     "MINSEC security level out of range. Must be 1-9999");
	minsec = static_cast<std::int16_t>(n);
	return i + 2;
}

int opt_restrict(int i, int argc, char **argv)
{
	const char *v = value(i, argc, argv);
	if (!digits_only(v))
		fail(255, "Invalid value for security level following RESTRICT. Must be numeric",
		     "Invalid value for security level following RESTRICT. Must be numeric");
	std::int32_t n = whole(v);
	if (n < 1 || n > 9999)
		fail(255, "Menu security level out of range. Must be 1-9999",
		     "Menu security level out of range. Must be 1-9999");
	onesec = static_cast<std::int16_t>(n);
	return i + 2;
}

int opt_confs(int i, int argc, char **argv)
{
	conck = 1;
	if (!digits_only(value(i, argc, argv)))
		fail(255, "Invalid value for time following CONFS. Must be numeric",
		     "Invalid value for time following CONFS. Must be numeric");
	return build_list(conflim, true, i, argc, argv);
}

int opt_nodes(int i, int argc, char **argv)
{
	nodelck = 1;
	if (!digits_only(value(i, argc, argv)))
		fail(255, "Invalid value for time following NODES. Must be numeric",
		     "Invalid value for time following NODES. Must be numeric");
	return build_list(nodelim, false, i, argc, argv);
}

int opt_lock(int i, int, char **)
{
	twitck = 1;
	return i + 1;
}

int opt_open(int i, int, char **)
{
	openck = 1;
	return i + 1;
}

// One row per entry of parms, in the same order.
constexpr action actions[] = {
	opt_aswap, opt_tlimit, opt_slimit, opt_restrict, opt_confs, opt_nodes, opt_lock, opt_open,
};
static_assert(std::size(actions) == nparms);

void upcase(char *s)
{
	for (; *s; s++)
		*s = to_upper(*s);
}

} // namespace

void get_options(int argc, char **argv)
{
	for (int i = 3; i < argc;) {
		char *w = argv[i];
		upcase(w);
		// Any piece of a keyword is accepted: T and LIM pass, TLIMIT30 does not.
		if (std::string_view(valparms).find(w) == std::string_view::npos)
			fail(255, "\n\nInvalid %s command line option %s\n",
			     "Invalid %s command line option %s\n", "Norvane", w);
		opts = 1;
		// The first letter alone picks the option, so SWAP means SLIMIT.
		std::size_t k = 0;
		while (k < nparms && parms[k][0] != w[0])
			k++;
		if (k == nparms) {
			con_printf("Invalid option: %s found... skipping\n", w);
			i++;
			continue;
		}
		i = actions[k](i, argc, argv);
	}
}

void reset_options()
{
	opts = alias = timelim = minsec = conck = nodelck = twitck = openck = 0;
	onesec = -1;
	conflim = nodelim = "ALL";
}
