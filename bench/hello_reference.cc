// The smallest C++ program, built with the project's flags: the floor that the
// start-up benchmark compares the program's own start-up against.
#include <cstdio>

int main() {
  std::puts("hello");
  return 0;
}
