/* An i386 program for the supervisor's test: it ends with status 7. */
int main(void) { return 7; }
