/*
 * Picked() gives 1 through an int-to-long conversion, unless an exact overload is already
 * declared.
 */
#pragma once
inline int Pick(long) { return 1; }
inline int Picked() { return Pick(0); }
