/* The floor with Norvane's own file I/O: the system calls of a format-5 run
   of the example node, in the same order (the log opened, the output
   directory listed, every file tested and stat'ed as Norvane does, the three
   files read, the drop file and the console written), with no checks and
   stdio only for the console. What is left between this and Norvane is the
   program's own work and what its binary costs to start. */
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

static char in[3][4096];
static char out[8192];

static int open_plain(const char *name, int flags, mode_t mode)
{
	int fd = open(name, flags | O_NONBLOCK | O_CLOEXEC, mode);
	fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
	return fd;
}

static ssize_t slurp(const char *name, char *buf, int reads)
{
	struct stat st;
	int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
	fstat(fd, &st);
	ssize_t len = reads ? read(fd, buf, 4095) : 0;
	close(fd);
	return len;
}

int main(void)
{
	struct stat st;
	access("NORVANE.LOG", F_OK);
	int log = open_plain("NORVANE.LOG", O_WRONLY | O_CREAT | O_APPEND, 0644);
	isatty(1);
	access("OUT/DOOR.SYS", F_OK);
	DIR *d = opendir("OUT/");
	while (d && readdir(d))
		;
	if (d)
		closedir(d);
	access("DOOR.SYS", F_OK);
	access("OUT/DOOR.SYS", F_OK);
	int drop = open_plain("OUT/DOOR.SYS", O_WRONLY | O_CREAT | O_TRUNC, 0600);
	fstat(drop, &st);
	printf("Norvane - version 2.01\n");
	access("DOOR.SYS", F_OK);
	stat("DOOR.SYS", &st);
	stat("OUT/DOOR.SYS", &st);
	access("USERINFO.DAT", F_OK);
	access("USERINFO.DAT", F_OK);
	stat("USERINFO.DAT", &st);
	stat("OUT/DOOR.SYS", &st);
	access("NORVANE.CFG", F_OK);
	stat("NORVANE.CFG", &st);
	slurp("NORVANE.CFG", in[2], 1);
	slurp("DOOR.SYS", in[0], 0);
	slurp("USERINFO.DAT", in[1], 1);
	ssize_t len = slurp("DOOR.SYS", in[0], 1);
	size_t o = 0;
	int lines = 0;
	for (ssize_t i = 0; i < len && lines < 52; i++) {
		char c = in[0][i];
		if (c == '\r')
			continue;
		if (c == '\n') {
			out[o++] = '\r';
			lines++;
		}
		out[o++] = c;
	}
	write(drop, out, o);
	close(drop);
	close(log);
	printf("Drop file converter and door guard for Wildcat! nodes\n\n%s found\n\nOutput file will be: %s \n",
	       "Wildcat DOOR.SYS and USERINFO.DAT", "OUT/DOOR.SYS");
	return 0;
}
