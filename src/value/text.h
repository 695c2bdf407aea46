// Shared immutable strings: the text of a value, with a count of the values holding it.
#ifndef YAWK_VALUE_TEXT_H
#define YAWK_VALUE_TEXT_H

#include <cstddef>
#include <cstdint>

/*
** A value's string lives in a text block: a NUL-terminated byte array
** preceded by a header that counts the values holding it.  A value copied
** to another holder shares the block (text_share); each holder drops its
** share (text_drop), and the last one frees it.  A block held once may be
** changed in place (it grows with text_resize); a shared block is never
** changed.  Texts are handed around as the address of their first byte.
**
** The block also records that a holder has converted the text to its
** number: every value sharing the text then counts as converted, as if the
** holders shared one value (the number itself is found again from the text).
*/
struct text_header {
  uint32_t refs : 31;         // holders; TEXT_STICKY sticks (the block is never freed)
  uint32_t number_known : 1;  // 1 once a holder has converted the text to its number
};
static_assert(sizeof(text_header) == 4, "four bytes in front of every string");
constexpr uint32_t TEXT_STICKY = 0x7fffffff;

inline text_header *header_of(const char *t) {
  return reinterpret_cast<text_header *>(const_cast<char *>(t)) - 1;
}

// The text "" of a new value record (value/record.h): a sticky block, never
// freed, grown or converted (that value has its number already).
extern char *const uninit_text;

// A new unshared block with room for at least room bytes (the NUL included):
// its bytes are for the caller to fill, and no number is known for them.
// Out of memory is fatal, naming what.
char *text_alloc(size_t room, const char *what);

// A new unshared block holding s[0..len) and a NUL.  Out of memory is fatal,
// naming what, or the start of the text itself when what is null.
char *text_copy(const char *s, size_t len, const char *what);

// An unshared block t grown or shrunk to at least room bytes, for new bytes:
// t may move, and the number known for its text is forgotten.
char *text_resize(char *t, size_t room, const char *what);

// The bytes the block of t can hold, its NUL included.
size_t text_room(const char *t);

// One more holder of t; returns t.
inline char *text_share(char *t) {
  text_header *h = header_of(t);
  if (h->refs != TEXT_STICKY) h->refs++;
  return t;
}

// A holder lets go of t (null is allowed); the last one frees the block.
void text_free_block(char *t);
inline void text_drop(char *t) {
  if (t == nullptr) return;
  text_header *h = header_of(t);
  if (h->refs == TEXT_STICKY) return;
  if (--h->refs == 0) text_free_block(t);
}

// An unshared block whose bytes its holder is about to rewrite: the number
// known for the old text is forgotten.
inline char *text_rewritten(char *t) {
  header_of(t)->number_known = 0;
  return t;
}

// True when more than one holder has t.
inline bool text_shared(const char *t) { return header_of(t)->refs > 1; }

#endif
