#pragma once

namespace kv8::tools {

// Who reads kv8ctl's streams: a person at a terminal gets progress bars and questions, a script
// gets plain lines and no question.
struct Audience {
  bool inputIsTerminal = false;
  bool outputIsTerminal = false;
  bool errorIsTerminal = false;
};

}  // namespace kv8::tools
