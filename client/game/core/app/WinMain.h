#pragma once
// The client's entry point, called by main() once the command line is recorded.
int WinMain();
