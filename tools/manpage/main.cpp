// Writes the manual page patrolmech(6) from its template and the program's option table, so the
// page and --help never disagree. Usage: patrolmech-manpage TEMPLATE VERSION OUTPUT
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/options.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: patrolmech-manpage TEMPLATE VERSION OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) {
    std::cerr << "patrolmech-manpage: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::ofstream out(argv[3]);
  out << pm::fillManPage(text.str(), argv[2]);
  if (!out) {
    std::cerr << "patrolmech-manpage: cannot write " << argv[3] << "\n";
    return 1;
  }
  return 0;
}
