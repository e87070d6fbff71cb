// What the C++ side of the DOS build needs beyond the C runtime: operator new
// and delete over malloc, and the few support symbols that compiled C++ refers
// to. Built without exceptions, so the library's throws end the run here.
#include <bits/functexcept.h>
#include <cstdlib>
#include <new>

#include "driver/report.h"
#include "platform/platform.h"

namespace {

// The run ends as any failing run does, its drop file deleted. A second
// failure inside that ends it at once.
[[noreturn]] void give_up(const char *why)
{
	static bool failing;
	if (failing)
		exit_process(255);
	failing = true;
	fail(255, "Norvane cannot go on: %s\n", "Norvane cannot go on: %s\n", why);
}

// Only an allocation larger than what the segment has left can fail, or a
// string past its maximum length, which comes to the same here.
[[noreturn]] void out_of_memory()
{
	give_up("out of memory");
}

// What the library checks and the program never does.
[[noreturn]] void logic_error()
{
	give_up("internal error");
}

void *allocate(std::size_t n)
{
	if (void *p = std::malloc(n ? n : 1))
		return p;
	out_of_memory();
}

} // namespace

void *operator new(std::size_t n)
{
	return allocate(n);
}

void *operator new[](std::size_t n)
{
	return allocate(n);
}

void operator delete(void *p) noexcept
{
	std::free(p);
}

void operator delete[](void *p) noexcept
{
	std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
	std::free(p);
}

void operator delete[](void *p, std::size_t) noexcept
{
	std::free(p);
}

namespace std {

void __throw_bad_alloc()
{
	out_of_memory();
}

void __throw_bad_array_new_length()
{
	out_of_memory();
}

void __throw_length_error(const char *)
{
	out_of_memory();
}

void __throw_logic_error(const char *)
{
	logic_error();
}

void __throw_out_of_range(const char *)
{
	logic_error();
}

void __throw_out_of_range_fmt(const char *, ...)
{
	logic_error();
}

void __throw_invalid_argument(const char *)
{
	logic_error();
}

} // namespace std

extern "C" {

// Static destructors never run: the process ends without them, as its files
// are closed by DOS.
int __cxa_atexit(void (*)(void *), void *, void *)
{
	return 0;
}

void *__dso_handle = nullptr;

void __cxa_pure_virtual()
{
	exit_process(255);
}

}
