#pragma once
// Readers of the item table, the string table, the item names and the server list.

// ".\ItemList.bin" into g_ItemList. On a missing file or a wrong size: a message box, 0,
// and the table untouched.
int LoadItemList();
// "UI\strdef.bin" into g_StrDef; 1 when its check value matches. A table that fails the
// check is cleared (and the failure logged), so callers see empty texts.
int LoadStrDef();
// Writes the note of a failed LoadStrDef into the log (read before the log opened).
void LogStrDefResult();
// "Itemname.bin": replaces the names of the items it lists; nothing without the file.
void LoadItemNames();
// "./serverlist.txt", else "./serverlist.bin", into g_ServerList; 0 when neither exists.
int LoadServerList();
