// The trees the parser builds: precedence, list shapes, statements, rules, functions, positions.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "main/dialect.h"
#include "main/globals.h"
#include "parse/lex.h"
#include "parse/parse.h"
#include "parse/symtab.h"
#include "value/node.h"
#include "value/value.h"

namespace {

// The table is indexed by the numeric node kind, so its order must follow the kinds' values: entry
// 49 is "print", the number redirect() reports for N_print. The entries "33", "34", "41" and "42"
// keep the later names in place. Inserting or dropping a kind shifts every name after it.
const char *kind_name(int kind) {
  static const char *const names[] = {
      "none", "multiply", "divide", "remainder", "add", "subtract", "pattern_pair",
      "element_ref", "concatenate", "pre_inc", "pre_dec", "post_inc", "post_dec", "negate",
      "field_ref", "store", "store_multiply", "store_divide", "store_remainder", "store_add",
      "store_subtract", "logical_and", "logical_or", "cmp_eq", "cmp_ne", "cmp_lt", "cmp_gt",
      "cmp_le", "cmp_ge", "logical_not", "regex_match", "regex_nomatch", "nextfile", "33", "34",
      "rule_chain", "rule", "stmt_chain", "branch_pair", "expr_chain", "param", "41", "42", "if",
      "while", "for", "for_in", "break", "continue", "print", "printf", "next", "exit", "do",
      "return", "delete", "out_file", "out_append", "out_command", "in_command", "in_file",
      "variable", "array_variable", "builtin_call", "range", "membership", "function_keyword",
      "function_def", "user_call", "getline", "sub", "gsub", "match_call", "conditional", "power",
      "store_power", "regex_const"};
  // A kind past the end of the table prints as "?" instead of reading beyond it.
  return kind < int(sizeof names / sizeof names[0]) ? names[kind] : "?";
}

// Declared ahead because dump_chain and dump call each other.
std::string dump(const node *n);

// a chain of cells of one kind, shown as its items between open and close
std::string dump_chain(const node *n, int kind, const char *open, const char *sep,
                       const char *close) {
  // Each cell holds its item in left and the next cell in right. A null item still prints, as "-",
  // so "{ x;; }" shows as "{x; -}".
  std::string out = open;
  for (; n != nullptr; n = n->right) {
    // A tail that is not a cell of the same kind is shown as such and ends the walk, so a
    // malformed chain cannot pass for a good one.
    if (n->kind != kind) return out + "|bad tail " + dump(n) + close;
    out += dump(n->left);
    if (n->right != nullptr) out += sep;
  }
  return out + close;
}

// Call nodes carry a routine pointer and no name, so the name is looked up backwards. If two
// keywords shared a routine, the first in the table would be shown.
std::string builtin_name(builtin_fn routine) {
  for (size_t i = 0; i < keyword_count; i++)
    if (keyword_table[i].routine == routine) return keyword_table[i].name;
  return "?";
}

// Turns a tree into one line of text that the tests compare whole. A null child prints as "-",
// which is why a unary node such as a negation ends in " -".
std::string dump(const node *n) {
  if (n == nullptr) return "-";
  switch (n->kind) {
    case N_value:
      if (n->flags & F_NUMBER) {
        char buf[64];
        snprintf(buf, sizeof buf, "%g", n->number);
        return buf;
      }
      // The stored length bounds the string, and nothing is escaped: a value of a quote followed
      // by q prints as two quotes, q and a quote.
      return "\"" + std::string(n->string, n->string_length) + "\"";
    case N_variable:
    case N_array_variable:
      return n->var_name;
    // Parameters print by slot, "p0" for the first, so a tree shows whether a name was resolved to
    // a parameter or to a global.
    case N_param:
      return "p" + std::to_string(n->param_slot);
    case N_regex_const:
      return "/" + std::string(n->regex_text) + "/";
    case N_builtin_call:
      return "(" + builtin_name(n->routine) + " " + dump(n->args) + ")";
    case N_user_call:
      // A user call keeps the node with the function's name in right and the arguments in left,
      // the reverse of the order printed.
      return "(call " + std::string(n->right->string) + " " + dump(n->left) + ")";
    case N_range:
      return "(range " + dump(n->pair) + ")";
    case N_none:
      // One kind serves two purposes: without a header it is the empty action, with one it carries
      // the three parts of a for loop.
      if (n->header == nullptr) return "nop";
      return "(header " + dump(n->header->init) + " " + dump(n->header->cond) + " " +
             dump(n->header->incr) + ")";
    case N_expr_chain:
      return dump_chain(n, N_expr_chain, "[", ", ", "]");
    case N_stmt_chain:
      return dump_chain(n, N_stmt_chain, "{", "; ", "}");
    case N_rule_chain:
      return dump_chain(n, N_rule_chain, "<", " | ", ">");
    default:
      // Follows both left and right as nodes. A kind that keeps something else in either place
      // needs a case of its own above.
      return "(" + std::string(kind_name(n->kind)) + " " + dump(n->left) + " " + dump(n->right) +
             ")";
  }
}

// Parse the given program files (texts) as -f files.
void parse_files(const std::vector<std::string> &texts) {
  // program_files and the source_file of the nodes point into these strings, so they outlive the
  // call. They last until the next parse, and the position tests must compare before that.
  static std::vector<std::string> names;
  names.clear();
  program_files.clear();
  for (const std::string &text : texts) {
    char name[] = "/tmp/parse_tree_testXXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, text.data(), text.size()), ssize_t(text.size()));
    close(fd);
    names.push_back(name);
  }
  // The pointers are taken once the vector is complete, because a push_back may move the strings
  // and leave earlier pointers dangling.
  for (const std::string &name : names) program_files.push_back(name.c_str());
  // This is the index of the last file and not the count: 0 for a single text.
  last_program_file = long(names.size()) - 1;
  temp_program = false;
  ASSERT_EQ(parse_program(), 0);
  for (const std::string &name : names) unlink(name.c_str());
}

void parse_text(const std::string &text) { parse_files({text}); }

// The null string node is made once, before the first parse, and left alone if it already exists.
// TearDown puts the default dialect back, so a test that switches to strict mode cannot affect
// those after it.
class ParseTree : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (null_string_node == nullptr) init_null_string_node();
  }
  void TearDown() override { rules = default_dialect; }
};

// The pattern of the only main rule of "text\n".
std::string pattern_of(const std::string &text) {
  // The added newline ends the rule. A lone rule is stored directly while several form a chain, so
  // the kind check also catches text that parsed as more than one rule, and the dump then shows
  // what was built. In a rule, left is the pattern and right the action.
  parse_text(text + "\n");
  if (main_rules == nullptr || main_rules->kind != N_rule) return "not one rule: " + dump(main_rules);
  return dump(main_rules->left);
}

// The action of the only main rule of text.
std::string action_of(const std::string &text) {
  parse_text(text + "\n");
  if (main_rules == nullptr || main_rules->kind != N_rule) return "not one rule: " + dump(main_rules);
  return dump(main_rules->right);
}

// One program text and the dump expected for it.
struct shape {
  const char *program;
  const char *tree;
};

// Each row pins how tightly two neighbouring operators bind. Membership puts the array first and
// the subscript second, so "a b in c" has "(concatenate a b)" as its right child.
TEST_F(ParseTree, ExpressionPrecedence) {
  // What follows a comparison decides its grouping: in x < y 1 the number joins the finished
  // comparison, while in x < y "s" the string joins y first. "in" binds looser than concatenation
  // but tighter than "<". A blank before the parenthesis makes "f (x)" a concatenation, and "f()"
  // is a call. A unary plus leaves no node, so "x + + y" is a plain addition.
  const shape cases[] = {
      {"x < y 1", "(concatenate (cmp_lt x y) 1)"},
      {"x < y \"s\"", "(cmp_lt x (concatenate y \"s\"))"},
      {"a b in c", "(membership c (concatenate a b))"},
      {"a < b in c", "(cmp_lt a (membership c b))"},
      {"x ~ y f()", "(concatenate (regex_match x y) (call f -))"},
      {"a && b c", "(logical_and a (concatenate b c))"},
      {"a || b && c", "(logical_or a (logical_and b c))"},
      {"-x ^ 2", "(negate (power x 2) -)"},
      {"$x ^ 2", "(power (field_ref x -) 2)"},
      {"$x++", "(field_ref (post_inc x -) -)"},
      {"x ^ y ^ z", "(power x (power y z))"},
      {"x++ y", "(concatenate (post_inc x -) y)"},
      {"x + + y", "(add x y)"},
      {"a - b - c", "(subtract (subtract a b) c)"},
      {"a + b * c % d", "(add a (remainder (multiply b c) d))"},
      {"a ? b : c ? d : e", "(conditional a (branch_pair b (conditional c (branch_pair d e))))"},
      {"x = y += z", "(store x (store_add y z))"},
      {"!x y", "(concatenate (logical_not x -) y)"},
      {"a b c", "(concatenate (concatenate a b) c)"},
      {"f (x)", "(concatenate f x)"},
      {"(a, b) in c", "(membership c [a, b])"},
      {"(k) in c", "(membership c k)"},
      {"a[1, 2] != 3", "(cmp_ne (element_ref a [1, 2]) 3)"},
      {"--n >= m--", "(cmp_ge (pre_dec n -) (post_dec m -))"},
  };
  for (const shape &c : cases) EXPECT_EQ(pattern_of(c.program), c.tree) << c.program;
}

// These rows depend on how the text is cut into tokens before precedence applies.
TEST_F(ParseTree, NumbersAndOperatorsFromTheLexer) {
  // A minus with a blank before it and a digit right after belongs to the number: "x -1"
  // concatenates x and -1, while "x - 1" and "x-1" subtract. The sign is then part of the
  // constant, so "-2 ^ 2" raises -2, unlike "-x ^ 2", which negates a power. A number ends where
  // it stops making sense: "1.2.3" gives 1.2 and 0.3, "0x1A" gives 0 and the name x1A, "5e" gives
  // 5 and a lone "." gives 0.
  const shape cases[] = {
      {"x -1", "(concatenate x -1)"},
      {"x - 1", "(subtract x 1)"},
      {"x-1", "(subtract x 1)"},
      {"-5 x", "(concatenate -5 x)"},
      {"x = -2 ^ 2", "(store x (power -2 2))"},
      {"x = 2 -1", "(store x (concatenate 2 -1))"},
      {"f(a,-1)", "(call f [a, -1])"},
      {"a . b", "(concatenate (concatenate a 0) b)"},
      {"1.2.3", "(concatenate 1.2 0.3)"},
      {"1e3 + 2E-1 + 5e", "(add (add 1000 0.2) 5)"},
      {"0x1A", "(concatenate 0 x1A)"},
      {"2**3", "(power 2 3)"},
      {"x **= 2", "(store_power x 2)"},
      {"x ^= 2", "(store_power x 2)"},
      {"x %= y /= z *= w -= v", "(store_remainder x (store_divide y (store_multiply z "
                                "(store_subtract w v))))"},
      {"\"a\\tb\" \"\\\"q\"", "(concatenate \"a\tb\" \"\"q\")"},
      {"length", "(length -)"},
      {"length (x)", "(length [x])"},
      {"substr(s, 2) index(s, t)", "(concatenate (substr [s, 2]) (index [s, t]))"},
      {"a &&\n b", "(logical_and a b)"},
      {"a || # note\n b", "(logical_or a b)"},
      {"x \\\n y", "(concatenate x y)"},
  };
  for (const shape &c : cases) EXPECT_EQ(pattern_of(c.program), c.tree) << c.program;
}

// A bare regular expression means a match against $0, but it stays a constant on the right of "~"
// and as the pattern of sub, gsub, match and split. The first argument of match is ordinary, so
// match(/x/, s) tests $0 there.
TEST_F(ParseTree, RegularExpressionsAndGetline) {
  // A bare expression before "&&" takes the whole rest: "/a/ && b || c" groups as a and (b or c),
  // and parentheses around /a/ restore the usual order. "/=" is a division only where an operand
  // came before it, so "a /= 2" and "x ~ /=a/" differ. A getline node has its target in left and
  // its source in right, and "< f g" takes just f as the file.
  const shape cases[] = {
      {"/re/", "(regex_match (field_ref 0 -) /re/)"},
      {"!/re/", "(logical_not (regex_match (field_ref 0 -) /re/) -)"},
      {"(/re/)", "(regex_match (field_ref 0 -) /re/)"},
      {"/a\\/b/ && $1 == \"a\"",
       "(logical_and (regex_match (field_ref 0 -) /a\\/b/) (cmp_eq (field_ref 1 -) \"a\"))"},
      {"/a/ || /b/", "(logical_or (regex_match (field_ref 0 -) /a/) "
                     "(regex_match (field_ref 0 -) /b/))"},
      {"/a/, /b/", "(range (pattern_pair (regex_match (field_ref 0 -) /a/) "
                   "(regex_match (field_ref 0 -) /b/)))"},
      {"NR == 1, NR == 2", "(range (pattern_pair (cmp_eq NR 1) (cmp_eq NR 2)))"},
      {"x ~ /a=b/", "(regex_match x /a=b/)"},
      {"x !~ /a\\\nb/", "(regex_nomatch x /ab/)"},
      {"$0 ~ /x/==1", "(cmp_eq (regex_match (field_ref 0 -) /x/) 1)"},
      {"x ~ \"s\" y", "(regex_match x (concatenate \"s\" y))"},
      {"sub(/a/, \"b\")", "(sub [\"b\"] /a/)"},
      {"gsub(r, s, t)", "(gsub [s, t] r)"},
      {"match(s, /x/) match(s, r)", "(concatenate (match_call s /x/) (match_call s r))"},
      {"x = /re/", "(store x (regex_match (field_ref 0 -) /re/))"},
      {"$1 > 0 && /re/", "(logical_and (cmp_gt (field_ref 1 -) 0) (regex_match (field_ref 0 -) /re/))"},
      {"/a/ && b || c", "(logical_and (regex_match (field_ref 0 -) /a/) (logical_or b c))"},
      {"(/a/) && b || c", "(logical_or (logical_and (regex_match (field_ref 0 -) /a/) b) c)"},
      {"x ~ (/re/)", "(regex_match x /re/)"},
      {"x ~ /re/ y", "(concatenate (regex_match x /re/) y)"},
      {"split(s, a, /x/) split(s, a, (/y/)) split(s, a, $0 ~ /z/)",
       "(concatenate (concatenate (split [s, a, /x/]) (split [s, a, /y/])) "
       "(split [s, a, (regex_match (field_ref 0 -) /z/)]))"},
      {"match(/x/, s)", "(match_call (regex_match (field_ref 0 -) /x/) s)"},
      {"/=/", "(regex_match (field_ref 0 -) /=/)"},
      {"x ~ /=a/ && sub(/=/, \"\")", "(logical_and (regex_match x /=a/) (sub [\"\"] /=/))"},
      {"a /= 2", "(store_divide a 2)"},
      {"a / b / c", "(divide (divide a b) c)"},
      {"getline", "(getline - -)"},
      {"getline line", "(getline line -)"},
      {"getline $2 < \"f\"", "(getline (field_ref 2 -) (in_file \"f\" -))"},
      {"getline < f g", "(concatenate (getline - (in_file f -)) g)"},
      {"\"cmd\" | getline line", "(getline line (in_command \"cmd\" -))"},
      {"\"a\" \"b\" | getline", "(getline - (in_command (concatenate \"a\" \"b\") -))"},
  };
  for (const shape &c : cases) EXPECT_EQ(pattern_of(c.program), c.tree) << c.program;
}

// A single statement stands as itself, and two or more make a chain. Whether nested braces are
// merged depends on where they stand.
TEST_F(ParseTree, Statements) {
  // A block that comes first is extended, giving "{a; b; c}", while a later one stays nested,
  // giving "{a; {b; c}}". Leading empty statements vanish but a repeated semicolon leaves a null
  // item. The while and do nodes keep the condition in left and the body in right; for loops have
  // the body in left and a header in right. In for_in that header holds the variable as init and
  // the array as incr, with cond null.
  const shape cases[] = {
      {"{ x }", "x"},
      {"{ x; y }", "{x; y}"},
      {"{ x\n\n y\n }", "{x; y}"},
      {"{ ; print }", "(print - -)"},
      {"{ }", "nop"},
      {"{ ; }", "nop"},
      {"{ x;; }", "{x; -}"},
      {"{ a; { b; c } }", "{a; {b; c}}"},
      {"{ { a; b } c }", "{a; b; c}"},
      {"{ print a > \"f\" }", "(print [a] (out_file \"f\" -))"},
      {"{ print (a, b) > \"f\" }", "(print [a, b] (out_file \"f\" -))"},
      {"{ print a, b > \"f\" }", "(print [a, b] (out_file \"f\" -))"},
      {"{ print (a)(b) }", "(print [(concatenate a b)] -)"},
      {"{ print (a < b) }", "(print [(cmp_lt a b)] -)"},
      {"{ print a b > c }", "(print [(concatenate a b)] (out_file c -))"},
      {"{ printf \"%d\", x >> \"f\" }", "(printf [\"%d\", x] (out_append \"f\" -))"},
      {"{ print | \"cat\" }", "(print - (out_command \"cat\" -))"},
      {"{ print x ~ y, getline }", "(print [(regex_match x y), (getline - -)] -)"},
      {"{ if (x) print; else y }", "(if x (branch_pair (print - -) y))"},
      {"{ if (x)\n if (y) a\n else b }", "(if x (branch_pair (if y (branch_pair a b)) -))"},
      {"{ if (x) { ; } }", "(if x (branch_pair - -))"},
      {"{ while (x) n++ }", "(while x (post_inc n -))"},
      {"{ do\n n++\n while (x) }", "(do x (post_inc n -))"},
      {"{ for (k in a) n++ }", "(for_in (post_inc n -) (header k - a))"},
      {"{ for (i = 0; i < 3; i++) n++ }",
       "(for (post_inc n -) (header (store i 0) (cmp_lt i 3) (post_inc i -)))"},
      {"{ for (;;) break }", "(for (break - -) (header - - -))"},
      {"{ for (; x;) continue }", "(for (continue - -) (header - x -))"},
      {"{ delete a[1, 2] }", "(delete a [1, 2])"},
      {"{ delete a }", "(delete a -)"},
      {"{ nextfile; next }", "{(nextfile - -); (next - -)}"},
      {"{ exit }", "(exit - -)"},
      {"{ exit 3; next }", "{(exit 3 -); (next - -)}"},
      {"{ return x }", "(return x -)"},
      {"{ x = length }", "(store x (length -))"},
  };
  for (const shape &c : cases) EXPECT_EQ(action_of(c.program), c.tree) << c.program;
}

TEST_F(ParseTree, RuleLists) {
  parse_text("x\n");
  ASSERT_NE(main_rules, nullptr);
  EXPECT_EQ(main_rules->kind, N_rule);  // one rule is no chain
  EXPECT_EQ(dump(main_rules), "(rule x -)");
  EXPECT_EQ(begin_rules, nullptr);
  EXPECT_EQ(end_rules, nullptr);

  // Rules of one sort keep their source order even when others stand between them, and the single
  // END rule again has no chain around it. The semicolon separates two patterns on one line.
  parse_text("BEGIN { a }\n{ b }\nEND { c }\nBEGIN { d }\nx;y\n");
  EXPECT_EQ(dump(begin_rules), "<(rule - a) | (rule - d)>");
  EXPECT_EQ(dump(main_rules), "<(rule - b) | (rule x -) | (rule y -)>");
  EXPECT_EQ(dump(end_rules), "(rule - c)");

  // a later parse starts from empty lists
  parse_text("END { e }\n");
  EXPECT_EQ(main_rules, nullptr);
  EXPECT_EQ(begin_rules, nullptr);
  EXPECT_EQ(dump(end_rules), "(rule - e)");
}

// A parameter shares its name with a global that the BEGIN rule has already created, so the dumps
// show which of the two each use found.
TEST_F(ParseTree, FunctionDefinitions) {
  parse_text("BEGIN { shadowed = 1 }\n"
             "function slots(shadowed, p_second,\n  p_local) { return shadowed + p_second g_only }\n"
             "func fcall(x) { slots(x) }\n"
             "{ shadowed; fcall(1) }\n");
  node *def = find_symbol("slots");
  ASSERT_NE(def, nullptr);
  ASSERT_EQ(def->kind, N_function_def);
  // The function's own header is a parameter node too: it holds the function's name and the number
  // of parameters, and the real parameters hang from next_param.
  node *header = def->left;
  ASSERT_EQ(header->kind, N_param);
  EXPECT_STREQ(header->param_name, "slots");
  EXPECT_EQ(header->param_slot, 3u);  // the parameter count
  std::vector<size_t> slots;
  // The walk begins after the header; otherwise the count, 3, would be collected as a slot.
  for (node *p = header->next_param; p != nullptr; p = p->next_param) slots.push_back(p->param_slot);
  EXPECT_EQ(slots, (std::vector<size_t>{0, 1, 2}));
  // The addition binds first, then g_only is concatenated. It is no parameter, so it stays a
  // global name.
  EXPECT_EQ(dump(def->right), "(return (concatenate (add p0 p1) g_only) -)");

  // the parameters are gone; the global of the same name is what the rule sees
  EXPECT_EQ(find_symbol("p_second"), nullptr);
  EXPECT_EQ(find_symbol("p_local"), nullptr);
  node *global = find_symbol("shadowed");
  ASSERT_NE(global, nullptr);
  EXPECT_EQ(global->kind, N_variable);
  EXPECT_EQ(dump(main_rules), "(rule - {shadowed; (call fcall [1])})");
  // Slots start again at 0 in each function, so x of fcall is p0.
  EXPECT_EQ(dump(find_symbol("fcall")->right), "(call slots [p0])");

  // "func" and a name followed by "(" define alike
  parse_text("function nospace(a){ a }\nfunction spaced (a) { a }\n");
  EXPECT_EQ(find_symbol("nospace")->kind, N_function_def);
  EXPECT_EQ(find_symbol("spaced")->kind, N_function_def);
}

TEST_F(ParseTree, NamesHiddenAndFoundAgain) {
  // entries of one name stack up, among many others in the same buckets; each
  // removal uncovers the next older one
  std::vector<node *> others;
  // These names fill the buckets that the hidden ones share, so removals have to unlink entries
  // among unrelated neighbours.
  for (int i = 0; i < 500; i++) others.push_back(variable_node(("other" + std::to_string(i)).c_str()));
  node *global = variable_node("hidden");
  node *p1 = declare_parameter(strdup("hidden"));
  node *p2 = declare_parameter(strdup("hidden"));
  EXPECT_EQ(find_symbol("hidden"), p2);
  remove_symbol(p2, true);
  EXPECT_EQ(find_symbol("hidden"), p1);
  remove_symbol(p1, true);
  EXPECT_EQ(find_symbol("hidden"), global);
  // With no older entry beneath it, a removed name is unknown again.
  node *alone = declare_parameter(strdup("alone"));
  remove_symbol(alone, true);
  EXPECT_EQ(find_symbol("alone"), nullptr);
  // An unlinking that cut a bucket's list would lose some of these.
  for (int i = 0; i < 500; i++) EXPECT_EQ(find_symbol(("other" + std::to_string(i)).c_str()), others[i]);
}

TEST_F(ParseTree, NameLongerThanItsCount) {
  // an entry's length count stops at UINT32_MAX: a name as long or longer is
  // measured by its own copy (the count is forced here; the name would take 4 GB)
  node *p = declare_parameter(strdup("limit"));
  // The entry is taken from the head of its bucket, where the newest one is expected; the
  // assertion stops the test before the count of another symbol could be overwritten.
  node *entry = symbol_table[symbol_hash("limit", 5, SYMBOL_TABLE_SIZE)];
  ASSERT_EQ(entry->symbol, p);
  entry->name_length = UINT32_MAX;
  EXPECT_EQ(find_symbol("limit"), p);
  // The removal runs with the forced count still in place, so it has to cope with such an entry as
  // the lookup does.
  remove_symbol(p, true);
  EXPECT_EQ(find_symbol("limit"), nullptr);
}

// In strict mode toupper and tolower are no keywords: with an open parenthesis the name becomes a
// user call, without one a variable. The same text then gives builtin calls under the default
// dialect, so the keywords are judged at each parse.
TEST_F(ParseTree, StrictModeKeywords) {
  rules = strict_dialect;
  EXPECT_EQ(pattern_of("toupper(s) tolower"), "(concatenate (call toupper [s]) tolower)");
  rules = default_dialect;
  EXPECT_EQ(pattern_of("toupper(s) tolower"), "(concatenate (toupper [s]) (tolower -))");
}

// The exact bucket numbers are pinned, so a changed hash fails here even if lookups still agree
// with insertions.
TEST_F(ParseTree, SymbolHash) {
  EXPECT_EQ(symbol_hash("NR", 2, SYMBOL_TABLE_SIZE), 36u);
  EXPECT_EQ(symbol_hash("IGNORECASE", 10, SYMBOL_TABLE_SIZE), 18u);
  EXPECT_EQ(symbol_hash("zzzzzzzzz", 9, SYMBOL_TABLE_SIZE), 72u);  // a negative accumulator
  // the name ends at the first character that is no letter, digit or "_"
  node *v = variable_node("case_Name1+rest");
  EXPECT_STREQ(v->var_name, "case_Name1");
  EXPECT_EQ(find_symbol("case_Name1"), v);
  EXPECT_EQ(find_symbol("case_name1"), nullptr);
  // A name that ends before its first character finds nothing.
  EXPECT_EQ(find_symbol("+x"), nullptr);
}

TEST_F(ParseTree, PositionsOfNodes) {
  // The BEGIN rule goes to its own list and the second file holds just a newline, so both main
  // rules come from the third file, index 2.
  parse_files({"BEGIN {\n a\n}\n", "\n", "x\n{\n y = 1\n}\n"});
  // lines are counted within each file, and every node names its file
  ASSERT_EQ(main_rules->kind, N_rule_chain);
  node *first = main_rules->left;
  EXPECT_EQ(first->source_line, 2u);  // stamped once the terminator is read
  EXPECT_EQ(first->source_file, program_files[2]);
  node *store = main_rules->right->left->right;
  ASSERT_EQ(store->kind, N_store);
  EXPECT_EQ(store->source_line, 4u);
  EXPECT_EQ(store->source_file, program_files[2]);

  // Here a brace on the same line ends each assignment, so the stamps are the lines they stand on:
  // 1, and 2 after the blank line.
  parse_files({"{ a = 1 }\n", "\n{ b = 2 }\n"});
  node *a = main_rules->left->right;
  ASSERT_EQ(a->kind, N_store);
  EXPECT_EQ(a->source_file, program_files[0]);
  EXPECT_EQ(a->source_line, 1u);
  node *b = main_rules->right->left->right;
  ASSERT_EQ(b->kind, N_store);
  EXPECT_EQ(b->source_file, program_files[1]);
  EXPECT_EQ(b->source_line, 2u);

  // a line past what 16 bits count, beside a string constant's value
  parse_files({"BEGIN {\n" + std::string(70000, '\n') + " x = \"s\" }\n"});
  ASSERT_EQ(begin_rules->kind, N_rule);
  node *far = begin_rules->right;
  ASSERT_EQ(far->kind, N_store);
  EXPECT_EQ(far->source_line, 70002u);
  // The flags are compared whole, so a stray bit beside F_OWNED would fail.
  EXPECT_EQ(far->flags, F_OWNED);
  ASSERT_EQ(far->right->kind, N_value);
  EXPECT_EQ(std::string(far->right->string, far->right->string_length), "s");
  // beyond what the slot holds, a line stays at the highest it can say
  size_t saved = program_line;
  // The sum is made in size_t, because in 32 bits it would wrap to 4 and miss the limit. The
  // counter is global, so the old value is put back afterwards.
  program_line = size_t{UINT32_MAX} + 5;
  EXPECT_EQ(new_parse_node(N_store)->source_line, UINT32_MAX);
  program_line = saved;
}

}  // namespace
