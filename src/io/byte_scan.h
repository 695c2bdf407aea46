// Finding the next byte in or out of a set of up to three in a text, sixteen bytes at a time where the processor can.
#ifndef YAWK_IO_BYTE_SCAN_H
#define YAWK_IO_BYTE_SCAN_H

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// A scan of the text [lo, end) for the bytes a, b and c (repeat one to look
// for fewer).  It holds which bytes of one block of the text are in the set,
// so that the many short steps of splitting a record into fields look at each
// block once.  It never reads outside [lo, end).
struct byte_scan {
  const char *lo, *end;
  const char *base;  // where the block held starts
  uint32_t in_set;   // bit i: base[i] lies in the text and is a, b or c
  uint32_t out_set;  // bit i: base[i] lies in the text and is none of them
  char a, b, c;
#if defined(__SSE2__)
  __m128i va, vb, vc;
#endif

  byte_scan(const char *lo_, const char *end_, char a_, char b_, char c_)
      : lo(lo_), end(end_), base(end_), in_set(0), out_set(0), a(a_), b(b_), c(c_) {
#if defined(__SSE2__)
    va = _mm_set1_epi8(a);
    vb = _mm_set1_epi8(b);
    vc = _mm_set1_epi8(c);
#endif
  }

  bool member(char x) const { return x == a || x == b || x == c; }

  // The first position at or after p (lo <= p) whose byte is in the set (IN)
  // or not in it (!IN); end when there is none.
  template <bool IN>
  const char *next(const char *p) {
    for (;;) {
      if (p >= end) return end;
      auto off = static_cast<size_t>(p - base);  // wraps to a large value below base
      if (off < 16) {
        uint32_t m = (IN ? in_set : out_set) >> off;
        if (m != 0) return p + __builtin_ctz(m);
        p = base + 16;
        continue;
      }
      load(p);
    }
  }

 private:
  // Hold the block that covers p (lo <= p < end).
  void load(const char *p) {
    uint32_t valid = 0xffff;
#if defined(__SSE2__)
    if (end - p >= 16) {
      base = p;
      in_set = hits(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)));
    } else if (end - lo >= 16) {
      // the last sixteen bytes of the text, the first of them before p
      base = end - 16;
      in_set = hits(_mm_loadu_si128(reinterpret_cast<const __m128i *>(base)));
    } else {
      // a text shorter than a block
      auto n = static_cast<unsigned>(end - lo);
      base = lo;
      valid = (uint32_t(1) << n) - 1;
      if (n >= 8) {
        // two loads of eight bytes, overlapping when n < 16
        in_set = (hits(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(lo))) & 0xffu) |
                 ((hits(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(end - 8))) & 0xffu) << (n - 8));
      } else {
        in_set = bytewise(n);
      }
    }
#else
    if (end - p >= 16) {
      base = p;
    } else {
      base = end - lo >= 16 ? end - 16 : lo;
      valid = (uint32_t(1) << (end - base)) - 1;
    }
    in_set = bytewise(end - base < 16 ? static_cast<unsigned>(end - base) : 16);
#endif
    out_set = ~in_set & valid;
  }

  uint32_t bytewise(unsigned n) const {
    uint32_t bits = 0;
    for (unsigned i = 0; i < n; i++) bits |= uint32_t(member(base[i])) << i;
    return bits;
  }

#if defined(__SSE2__)
  uint32_t hits(__m128i x) const {
    __m128i m = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(x, vb)), _mm_cmpeq_epi8(x, vc));
    return static_cast<uint32_t>(_mm_movemask_epi8(m));
  }
#endif
};

// The number of runs of bytes other than a, b and c in text[0..len): the
// positions whose byte is none of them and whose previous byte, or the start
// of the text, is one of them.
inline size_t count_runs_outside(const char *text, size_t len, char a, char b, char c) {
  size_t n = 0, i = 0;
  bool after_member = true;  // the start counts as a member before the text
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi8(a), vb = _mm_set1_epi8(b), vc = _mm_set1_epi8(c);
  uint32_t carry = 1;
  for (; i + 16 <= len; i += 16) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
    __m128i m = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(x, vb)), _mm_cmpeq_epi8(x, vc));
    auto in = static_cast<uint32_t>(_mm_movemask_epi8(m));
    n += static_cast<size_t>(__builtin_popcount(~in & ((in << 1) | carry) & 0xffffu));
    carry = in >> 15;
  }
  if (i < len && len >= 16) {
    // the last block of the text, of which the bytes before i are counted:
    // the byte before i lies in it too
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + len - 16));
    __m128i m = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(x, vb)), _mm_cmpeq_epi8(x, vc));
    auto in = static_cast<uint32_t>(_mm_movemask_epi8(m));
    auto skip = static_cast<unsigned>(i - (len - 16));
    n += static_cast<size_t>(__builtin_popcount(~in & (in << 1) & (0xffffu << skip) & 0xffffu));
    return n;
  }
  after_member = carry != 0;
#endif
  for (; i < len; i++) {
    bool member = text[i] == a || text[i] == b || text[i] == c;
    n += !member && after_member;
    after_member = member;
  }
  return n;
}

// The number of bytes of text[0..len) that are a.
inline size_t count_bytes_equal(const char *text, size_t len, char a) {
  size_t n = 0, i = 0;
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi8(a);
  for (; i + 16 <= len; i += 16) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
    n += static_cast<size_t>(__builtin_popcount(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, va)))));
  }
  if (i < len && len >= 16) {
    // the last block of the text, of which the bytes before i are counted
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + len - 16));
    auto eq = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, va)));
    return n + static_cast<size_t>(__builtin_popcount(eq & (0xffffu << (i - (len - 16)))));
  }
#endif
  for (; i < len; i++) n += text[i] == a;
  return n;
}

#endif
