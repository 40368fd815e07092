/* The peer of a console application's start and end: a plain C program
 * that prints one line. */
#include <stdio.h>

int main(int argc, char** argv) {
  printf("args(0) = [%s]\n", argv[0]);
  return 1;
}
