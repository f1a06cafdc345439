#pragma once
// Character steps over interface text: a byte of 0x80 or above leads a two-byte character
// with the byte after it (the lead-byte rule of IsDbcsBoundary), so a cut never splits one.

// The start of the character that ends at or contains byte `end` - 1 (0 for end <= 0).
int PreviousCharStart(const char* text, int end);
