/* The floor: what a door open costs when a process only reads the three
   files Norvane reads and writes a 52-line DOOR.SYS. No checks, no stdio. */
#include <fcntl.h>
#include <unistd.h>

static char in[3][8192];
static char out[16384];

int main(void)
{
	static const char *const names[3] = {"DOOR.SYS", "USERINFO.DAT", "NORVANE.CFG"};
	ssize_t len[3];
	for (int i = 0; i < 3; i++) {
		int fd = open(names[i], O_RDONLY);
		if (fd < 0)
			return 1;
		len[i] = read(fd, in[i], sizeof in[i]);
		close(fd);
		if (len[i] < 0)
			return 1;
	}
	size_t o = 0;
	int lines = 0;
	for (ssize_t i = 0; i < len[0] && lines < 52; i++) {
		char c = in[0][i];
		if (c == '\r')
			continue;
		if (c == '\n') {
			out[o++] = '\r';
			c = '\n';
			lines++;
		}
		out[o++] = c;
	}
	int fd = open("OUT/DOOR.SYS", O_WRONLY | O_CREAT | O_TRUNC, 0600);
	if (fd < 0 || write(fd, out, o) != (ssize_t)o)
		return 1;
	return close(fd) != 0;
}
