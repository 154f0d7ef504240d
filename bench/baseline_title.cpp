// The least a program can do for the title screen: write the bytes it takes, once, and end.
// baseline_title FILE
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  static char bytes[1 << 16];
  const int fd = open(argv[1], O_RDONLY);
  if (fd < 0) return 1;
  const ssize_t n = read(fd, bytes, sizeof bytes);
  close(fd);
  if (n <= 0) return 1;
  for (ssize_t done = 0; done < n;) {
    const ssize_t w = write(1, bytes + done, static_cast<size_t>(n - done));
    if (w <= 0) return 1;
    done += w;
  }
  return 0;
}
