/*
 * Hands the whole run to norvane_main and returns its exit code.
 */
#include "driver/run.h"

int main(int argc, char **argv)
{
	return norvane_main(argc, argv);
}
