// Text blocks: allocation, growth and release of the shared strings of values.
#include "value/text.h"

#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <string>

#include "value/diag.h"

// Each text is one malloc block, a header followed by the bytes, and callers hold only the address
// of the first byte, so growing and freeing step back to the header. New blocks start with one
// holder and no known number. The static block here is never malloc'ed; its sticky count makes
// text_drop leave it alone.
static struct {
  text_header header;
  char bytes[1];
} empty_block = {{TEXT_STICKY, 0}, {'\0'}};
char *const uninit_text = empty_block.bytes;

static char *block_text(void *block) {
  text_header *h = static_cast<text_header *>(block);
  return reinterpret_cast<char *>(h + 1);
}

// a new unshared block, or null when memory is out
static char *try_alloc(size_t room) {
  // Without this test a huge room would wrap the sum round to a tiny block.
  void *block = room <= SIZE_MAX - sizeof(text_header) ? malloc(sizeof(text_header) + room) : nullptr;
  if (block == nullptr) return nullptr;
  text_header *h = static_cast<text_header *>(block);
  h->refs = 1;
  h->number_known = 0;
  return block_text(block);
}

char *text_alloc(size_t room, const char *what) {
  char *t = try_alloc(room);
  if (t == nullptr) alloc_or_die(SIZE_MAX / 2, what);
  return t;
}

char *text_copy(const char *s, size_t len, const char *what) {
  char *t = try_alloc(len + 1);
  if (t == nullptr) {
    std::string text(s, len < 64 ? len : 64);  // (only made when it is needed)
    alloc_or_die(SIZE_MAX / 2, what != nullptr ? what : text.c_str());
  }
  // With len 0, s may be null, which memcpy does not allow.
  if (len != 0) memcpy(t, s, len);
  t[len] = '\0';
  return t;
}

char *text_resize(char *t, size_t room, const char *what) {
  if (room > SIZE_MAX - sizeof(text_header)) alloc_or_die(SIZE_MAX / 2, what);
  void *block = realloc(header_of(t), sizeof(text_header) + room);
  if (block == nullptr) alloc_or_die(SIZE_MAX / 2, what);
  // realloc carried the holder count over; only the number mark is reset.
  static_cast<text_header *>(block)->number_known = 0;
  return block_text(block);
}

// May exceed the room asked for: 24 usable bytes give 20.
size_t text_room(const char *t) { return malloc_usable_size(header_of(t)) - sizeof(text_header); }

void text_free_block(char *t) { free(header_of(t)); }
