// The verdict of a dialog's check, computed by the core over the dialog's plain form record:
// the message to show (0: accepted), its integer argument (the line number of the detail-item
// messages), and the dialog control that gets the focus so the user can mend the field.
#pragma once

namespace kv {

struct CheckResult {
    int message = 0;    // message code; 0 when the input is accepted
    int argument = 0;   // for messages that take an integer
    int control = 0;    // dialog control id to focus (0: leave the focus)

    bool Accepted() const { return message == 0; }
};

inline CheckResult Accept() { return CheckResult{}; }
inline CheckResult Refuse(int message, int control, int argument = 0) {
    CheckResult r;
    r.message = message;
    r.argument = argument;
    r.control = control;
    return r;
}

}  // namespace kv
