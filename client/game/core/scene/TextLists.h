#pragma once
// Readers that turn the client's UI text files into list rows or single entries.
//
// A colour line is "RRGGBB text" (the text starts at index 6 with a blank); a numbered
// line is a decimal number and a hexadecimal colour in its first ten characters with the
// text from index 10 (again starting with a blank).
#include <cstdint>

class SListBox;

// Appends a row per colour line (of the first 100 lines); the list is not cleared.
int FillListFromColorText(SListBox* list, const char* fileName);
// The field's description lists: as FillListFromColorText, with rows 400 wide and both
// golds and the grey shown yellow (DescriptionListColor).
int LoadTextListFile(SListBox* list, const char* fileName);
// Clears the list, then appends the colour lines whose line index is first..last.
int FillListFromColorTextRange(SListBox* list, const char* fileName, int first, int last);
// As FillListFromColorTextRange, after the rows the list already has.
int AppendListFromColorTextRange(SListBox* list, const char* fileName, int first, int last);
// Clears the list, then appends a row per numbered line, greyed when not usable yet.
int FillListFromNumberedText(SListBox* list, const char* fileName, int limit, int tier);
// The text and colour of one entry of "UI\QuestMessage.txt"; 0 without the file.
uint32_t ReadQuestMessage(char* text, int questNumber, int tier);
// table[number - 1] = mark for every numbered line (numbers 1..500).
int MarkNumberedEntries(uint8_t* table, const char* fileName, uint8_t mark);

// The colour rule of every reader: two golds become one, and the row is opaque.
uint32_t TextListColor(uint32_t parsed);
// The description lists' colour rule: 0x9B9B9B and 0xCC9900 become yellow 0xFFFF00; the
// row is opaque.
uint32_t DescriptionListColor(uint32_t parsed);
