// Temporary files: exclusive creation with a directory fallback, and the names a signal must remove.
#ifndef YAWK_IO_TEMP_FILES_H
#define YAWK_IO_TEMP_FILES_H

// Create a file exclusively, mode 0600, under an unpredictable name
// "<dir>/<prefix>XXXXXX", trying the directories TMP, TMPDIR, /tmp and the
// current directory in turn (unset or empty variables skipped), and remove its
// name at once: the descriptor (close-on-exec) is all that remains of it.
// Returns -1 when no directory takes it, errno from the first directory tried;
// a shortage of descriptors (EMFILE, ENFILE) is returned at once.
int make_unnamed_temp_file(const char *prefix);

// Remember a temporary file's name until forget_temp_name(slot), so that a
// signal ending the run removes it; returns the slot, or -1 when every slot is
// taken (the name is then not remembered).
int remember_temp_name(const char *name);
void forget_temp_name(int slot);

// Remove every remembered file; safe inside a signal handler.
void remove_remembered_temp_files();

#endif
