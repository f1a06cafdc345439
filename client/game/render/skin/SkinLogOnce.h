#pragma once
// A log line written once per run for each distinct text: data faults of the skinned
// models are met again every time a model of the same kind is built.
void LogOncePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
