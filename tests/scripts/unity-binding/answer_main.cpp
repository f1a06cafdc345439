/*
 * Prints in hexadecimal what an Answer() defined in another source returns.
 */
#include <cstdio>
unsigned Answer();
int main() { std::printf("%x\n", Answer()); }
