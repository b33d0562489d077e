#include "app/program.h"
#include "app/startup.h"

int main(int argc, char** argv) {
  qm::runStartupInitialisers();
  return qm::runProgram(argc, argv);
}
