// A floor of the benchmark: the least one folder's child does under the rule of one batch file
// and one child per folder. It reads the batch file that the bench wrote as the program writes
// Open.bat, makes the folder its "md" line names and deletes the batch file. The C library's
// calls alone, statically linked as the stand-in is.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int main() {
    char text[512];
    const int fd = open("Open.bat", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 1;
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0) return 1;
    text[n] = '\0';
    // md "NAME": the name between the first two double quotes.
    char* name = text;
    while (*name != '\0' && *name != '"') ++name;
    if (*name == '\0') return 1;
    char* end = ++name;
    while (*end != '\0' && *end != '"') ++end;
    *end = '\0';
    const bool made = mkdir(name, 0777) == 0;
    return unlink("Open.bat") == 0 && made ? 0 : 1;
}
