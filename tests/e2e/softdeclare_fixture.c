/* A fixture library for the soft-declare test, built twice with two
 * answers: the same function name in two libraries. */
int qn_fixture_answer(void) { return QN_FIXTURE_ANSWER; }
