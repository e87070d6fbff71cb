/* Interleaved whole-process timing: each round runs every command once, in
   an order that rotates from round to round, so a noisy neighbour slows all
   cases alike. Prints per command: name, median, 10th and 90th percentile
   wall time in microseconds, and the command's peak RSS in KiB.

   Peak RSS is VmHWM read at the child's exit under ptrace: ru_maxrss
   would also count the spawner's pages, which the child holds until its
   exec.

   timer ROUNDS WARMUP SPECFILE
   SPECFILE: one command a line, "name<TAB>dir<TAB>exit code<TAB>argv..."
   with argv words separated by blanks. Children inherit this environment,
   run in their dir with stdout and stderr on /dev/null. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>
#include <time.h>

extern char **environ;

enum { maxcmd = 16, maxarg = 32 };

struct cmd {
	char name[64], dir[4096];
	int code;
	char *argv[maxarg];
	double *us;
	long hwm;
};

static struct cmd cmds[maxcmd];
static int ncmd;

static void die(const char *what, const char *name)
{
	fprintf(stderr, "timer: %s %s\n", what, name);
	exit(1);
}

static void load(const char *path, int rounds)
{
	FILE *f = fopen(path, "r");
	char line[8192];
	if (!f)
		die("cannot open", path);
	while (fgets(line, sizeof line, f)) {
		line[strcspn(line, "\n")] = 0;
		if (!line[0])
			continue;
		if (ncmd == maxcmd)
			die("too many commands in", path);
		struct cmd *c = &cmds[ncmd++];
		char *name = strtok(line, "\t"), *dir = strtok(NULL, "\t"), *code = strtok(NULL, "\t");
		char *args = strtok(NULL, "\t");
		if (!name || !dir || !code || !args)
			die("bad line in", path);
		snprintf(c->name, sizeof c->name, "%s", name);
		snprintf(c->dir, sizeof c->dir, "%s", dir);
		c->code = atoi(code);
		int n = 0;
		for (char *w = strtok(args, " "); w && n < maxarg - 1; w = strtok(NULL, " "))
			c->argv[n++] = strdup(w);
		c->argv[n] = NULL;
		c->us = calloc((size_t)rounds, sizeof *c->us);
	}
	fclose(f);
}

static double run_once(struct cmd *c)
{
	posix_spawn_file_actions_t fa;
	posix_spawn_file_actions_init(&fa);
	posix_spawn_file_actions_addchdir_np(&fa, c->dir);
	posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
	posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
	struct timespec a, b;
	pid_t pid;
	int st;
	clock_gettime(CLOCK_MONOTONIC, &a);
	if (posix_spawn(&pid, c->argv[0], &fa, NULL, c->argv, environ) != 0)
		die("cannot start", c->argv[0]);
	if (waitpid(pid, &st, 0) != pid)
		die("lost", c->name);
	clock_gettime(CLOCK_MONOTONIC, &b);
	posix_spawn_file_actions_destroy(&fa);
	if (!WIFEXITED(st) || WEXITSTATUS(st) != c->code) {
		fprintf(stderr, "timer: %s ended with status %d, not exit code %d\n", c->name, st, c->code);
		exit(1);
	}
	return (double)(b.tv_sec - a.tv_sec) * 1e6 + (double)(b.tv_nsec - a.tv_nsec) / 1e3;
}

/* One run stopped at its exit, while its memory is still there to read. */
static void peak_rss(struct cmd *c)
{
	pid_t pid = fork();
	if (pid < 0)
		die("cannot fork for", c->name);
	if (pid == 0) {
		int null = open("/dev/null", O_WRONLY);
		dup2(null, 1);
		dup2(null, 2);
		if (chdir(c->dir) != 0 || ptrace(PTRACE_TRACEME, 0, NULL, NULL) != 0)
			_exit(127);
		execve(c->argv[0], c->argv, environ);
		_exit(127);
	}
	int st;
	c->hwm = -1;	/* where ptrace is not allowed */
	if (waitpid(pid, &st, 0) != pid || !WIFSTOPPED(st))
		return;	/* else stopped at the exec */
	ptrace(PTRACE_SETOPTIONS, pid, NULL, (void *)PTRACE_O_TRACEEXIT);
	ptrace(PTRACE_CONT, pid, NULL, NULL);
	for (;;) {
		if (waitpid(pid, &st, 0) != pid || WIFEXITED(st) || WIFSIGNALED(st))
			die("lost", c->name);
		if (st >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8)))
			break;
		ptrace(PTRACE_CONT, pid, NULL, (void *)(long)WSTOPSIG(st));
	}
	char path[64], line[256];
	snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
	FILE *f = fopen(path, "r");
	while (f && fgets(line, sizeof line, f))
		if (sscanf(line, "VmHWM: %ld", &c->hwm) == 1)
			break;
	if (f)
		fclose(f);
	ptrace(PTRACE_CONT, pid, NULL, NULL);
	waitpid(pid, &st, 0);
}

static int cmp(const void *x, const void *y)
{
	double a = *(const double *)x, b = *(const double *)y;
	return (a > b) - (a < b);
}

int main(int argc, char **argv)
{
	if (argc != 4)
		die("usage:", "timer ROUNDS WARMUP SPECFILE");
	int rounds = atoi(argv[1]), warmup = atoi(argv[2]);
	if (rounds < 1)
		die("bad round count", argv[1]);
	load(argv[3], rounds);
	for (int r = -warmup; r < rounds; r++)
		for (int k = 0; k < ncmd; k++) {
			struct cmd *c = &cmds[((r < 0 ? -r : r) + k) % ncmd];
			double us = run_once(c);
			if (r >= 0)
				c->us[r] = us;
		}
	for (int i = 0; i < ncmd; i++) {
		struct cmd *c = &cmds[i];
		peak_rss(c);
		qsort(c->us, (size_t)rounds, sizeof *c->us, cmp);
		printf("%s\t%.1f\t%.1f\t%.1f\t%ld\n", c->name, c->us[rounds / 2], c->us[rounds / 10],
		       c->us[rounds * 9 / 10], c->hwm);
	}
	return 0;
}
