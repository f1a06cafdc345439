// A macro defined here reaches every file after it in a batch, even the headers they include.
#define FIXTURE_CONFIG 1
int Configured() { return FIXTURE_CONFIG; }
