// Prints SkinImagePath() of the running program; tests run copies of it.
#include <cstdio>

#include "core/uPublicUnit.h"

int main() {
  std::puts(SkinImagePath().c_str());
  return 0;
}
