// The node record shared by syntax trees, variables, array elements, fields and values.
#ifndef YAWK_VALUE_NODE_H
#define YAWK_VALUE_NODE_H

#include <cstddef>
#include <cstdint>

#include "value/fields.h"

struct node;
struct rx_pattern;
struct assoc_table;
struct for_header;

struct value;
// a built-in routine: takes the argument list, returns its result, the caller's
using builtin_fn = value (*)(node *args);

// node kinds; the numbers are stored in the record and some double as token values
enum node_kind : uint16_t {
  N_none = 0,
  N_multiply = 1,
  N_divide = 2,
  N_remainder = 3,
  N_add = 4,
  N_subtract = 5,
  N_pattern_pair = 6,
  N_element_ref = 7,
  N_concatenate = 8,
  N_pre_inc = 9,
  N_pre_dec = 10,
  N_post_inc = 11,
  N_post_dec = 12,
  N_negate = 13,
  N_field_ref = 14,
  N_store = 15,
  N_store_multiply = 16,
  N_store_divide = 17,
  N_store_remainder = 18,
  N_store_add = 19,
  N_store_subtract = 20,
  N_logical_and = 21,
  N_logical_or = 22,
  N_cmp_eq = 23,
  N_cmp_ne = 24,
  N_cmp_lt = 25,
  N_cmp_gt = 26,
  N_cmp_le = 27,
  N_cmp_ge = 28,
  N_logical_not = 29,
  N_regex_match = 30,
  N_regex_nomatch = 31,
  N_nextfile = 32,
  // 33, 34 unused
  N_rule_chain = 35,
  N_rule = 36,
  N_stmt_chain = 37,
  N_branch_pair = 38,
  N_expr_chain = 39,
  N_param = 40,
  // 41, 42 unused
  N_if = 43,
  N_while = 44,
  N_for = 45,
  N_for_in = 46,
  N_break = 47,
  N_continue = 48,
  N_print = 49,
  N_printf = 50,
  N_next = 51,
  N_exit = 52,
  N_do = 53,
  N_return = 54,
  N_delete = 55,
  N_out_file = 56,
  N_out_append = 57,
  N_out_command = 58,
  N_in_command = 59,
  N_in_file = 60,
  N_variable = 61,
  N_array_variable = 62,
  N_builtin_call = 63,
  N_range = 64,
  N_membership = 65,
  N_function_keyword = 66,
  N_function_def = 67,
  N_user_call = 68,
  N_getline = 69,
  N_sub = 70,
  N_gsub = 71,
  N_match_call = 72,
  N_conditional = 73,
  N_power = 74,
  N_store_power = 75,
  N_regex_const = 76,
  // 77 unused
  N_value = 78,
  N_hash_entry = 79,
  N_array_element = 80,
};

// flag bits
enum : uint8_t {
  F_OWNED = 0x01,      // owned by a holder; its string is a text block it has a share of
  F_TEMPORARY = 0x02,  // a temporary: the operand holding it owns it (value/operand.h)
  F_PERMANENT = 0x04,  // never released (null_string_node only)
  F_NUMBER = 0x08,     // number is current
  F_STRING = 0x10,     // string and string_length are current
  // what the value is, where the dialect compares by it (else unused): one of
  // these, or none for a string
  F_NUMVAL = 0x20,     // a number (a string it has is its conversion)
  F_STRNUM = 0x40,     // a string from input: a number where it looks like one
  F_UNINIT = 0x80,     // the uninitialized value, or a copy of it
};
constexpr uint8_t F_CLASS = F_NUMVAL | F_STRNUM | F_UNINIT;

// the header block of a for loop: init, cond, incr (for-in: variable, null, array)
struct for_header {
  node *init;
  node *cond;
  node *incr;
};

// The one record.  Its first 32 bytes are read through the view that the kind
// selects: a value node's are its value_fields (v, or the same fields by
// name); every other kind has two link slots, a name or position slot and a
// 32-bit count in them.  The flags byte is the same for every kind, so no
// other view uses the value view's bytes 24..27.
struct node {
  union {
    value_fields v;  // N_value: the value part, a value record's fields
    struct {         // N_value: the same fields by name (flags: every kind)
      double number;
      char *string;
      size_t string_length;
      uint8_t flags;
      // N_value with F_NUMVAL and a string, where the dialect has CONVFMT
      // follow its changes: the generation of CONVFMT's text the string was
      // made under (see convert.cpp), CONV_STAMP_EXACT when no format took
      // part, or CONV_STAMP_UNKNOWN (as a new node has it).
      uint8_t conv_stamp;
    };
    struct {  // every other kind
      union {
        struct {  // tree nodes
          node *left;
          node *right;
        };
        struct {  // N_variable, N_array_variable (and a parameter holder of a call frame)
          node *held_value;
          assoc_table *array_table;
        };
        struct {  // N_regex_const
          char *regex_text;
          rx_pattern *pattern;
        };
        struct {  // N_param
          char *param_name;
          node *next_param;
        };
        struct {  // N_builtin_call
          node *args;
          builtin_fn routine;
        };
        struct {  // N_range
          node *pair;
          size_t in_range;
        };
        struct {  // N_none holder of N_for / N_for_in
          node *holder_unused;
          for_header *header;
        };
        struct {  // N_hash_entry (symbol table)
          node *hash_next;
          node *symbol;
        };
      };
      union {
        const char *source_file;  // tree nodes
        const char *var_name;     // variables
        char *entry_name;         // N_hash_entry
      };
      uint32_t : 32;  // flags and conv_stamp
      union {
        uint32_t source_line;  // tree nodes (at most UINT32_MAX)
        uint32_t param_slot;   // N_param
        uint32_t name_length;  // N_hash_entry (at most UINT32_MAX: longer names end at their NUL)
      };
    };
  };
  union {
    uint32_t fold_state;  // N_regex_const: 1 when the pattern folds case
    uint32_t code_index;  // other tree nodes: where their compiled form is kept (0 none)
  };
  uint16_t kind;
};
static_assert(sizeof(node) == 40);
static_assert(offsetof(node, v) == 0);
static_assert(offsetof(node, number) == offsetof(value_fields, number));
static_assert(offsetof(node, string) == offsetof(value_fields, string));
static_assert(offsetof(node, string_length) == offsetof(value_fields, string_length));
static_assert(offsetof(node, flags) == offsetof(value_fields, flags));
static_assert(offsetof(node, conv_stamp) == offsetof(value_fields, conv_stamp));
static_assert(offsetof(node, left) == 0 && offsetof(node, right) == 8);
static_assert(offsetof(node, source_file) == 16 && offsetof(node, var_name) == 16);
static_assert(offsetof(node, source_line) == 28 && offsetof(node, param_slot) == 28 &&
              offsetof(node, name_length) == 28);
static_assert(offsetof(node, code_index) == 32 && offsetof(node, kind) == 36);

constexpr uint8_t CONV_STAMP_UNKNOWN = 0xff;
constexpr uint8_t CONV_STAMP_EXACT = 0xfe;

// the permanent value: number 0 and the empty string
extern node *null_string_node;

// Take a node from the pool with the kind set, flags exactly F_OWNED and no
// code record (code_index 0).  No other slot is cleared.
node *newnode(int kind);

// Return a node to the pool (first in, first out).  Its string is already released.
void recycle_node(node *n);

// True when the string of a value node (F_STRING set) is a text block it has
// a share of (value/text.h), rather than text it only points at (the record
// in the input buffer, a frame's number slot).
inline bool has_own_text(const node *n) { return (n->flags & (F_OWNED | F_TEMPORARY)) != 0; }

// A node of n's value for one more user (operand::hold): a temporary
// itself, otherwise a copy sharing its text.
node *dupnode(node *n);

// Drop one holder's claim on n, releasing it when no claim is left.  Null,
// the permanent value and nodes nobody owns are left alone.
void drop_ref(node *n);

// Make null_string_node (start-up).
void init_null_string_node();

#endif
