// The arithmetic built-ins int, sqrt, exp, log, sin, cos and atan2, and system.
#include <cmath>
#include <cstdlib>

#include "main/dialect.h"
#include "builtin/builtin.h"
#include "io/redirect.h"
#include "value/node.h"
#include "value/value.h"

// f applied to the numeric value of the first argument ($0 without one)
static value apply1(node *args, double (*f)(double)) {
  operand x;
  fetch_arg1(args, x);
  return number_value(f(number_of(x.get())));
}

value do_exp(node *args) { return apply1(args, [](double v) { return std::exp(v); }); }
value do_log(node *args) { return apply1(args, [](double v) { return std::log(v); }); }
value do_sqrt(node *args) { return apply1(args, [](double v) { return std::sqrt(v); }); }
value do_sin(node *args) { return apply1(args, [](double v) { return std::sin(v); }); }
value do_cos(node *args) { return apply1(args, [](double v) { return std::cos(v); }); }
// the largest integer not above x: int(-3.5) is -4
value do_int(node *args) {
  if (rules.int_truncates) return apply1(args, [](double v) { return std::trunc(v); });
  return apply1(args, [](double v) { return std::floor(v); });
}

value do_atan2(node *args) {
  operand y, x;
  fetch_args2(args, y, x);
  double a = number_of(y.get());
  return number_value(std::atan2(a, number_of(x.get())));
}

value do_system(node *args) {
  flush_all_output();  // earlier output comes before the command's own
  operand command;
  fetch_arg1(args, command);
  int status = run_command_line(string_of(command.get())->string, -1, -1);
  return number_value(static_cast<double>((static_cast<unsigned>(status) >> 8) & 0xff));
}
