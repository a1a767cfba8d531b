#pragma once

#include <QString>

// Programs that stand in for the system's sendmail in the tests.

// Writes into `dir` an msmtp configuration that delivers to 127.0.0.1:`port` without TLS or
// login (envelope sender envelope@postello.test), and a script that runs Debian's msmtp with
// it. Returns the script's path, to be used as the sendmail program.
[[nodiscard]] QString writeMsmtpSendmail(const QString &dir, quint16 port);

// A shell script at `path` that saves its arguments (one a line) to path + ".args" and its
// standard input to path + ".stdin", sleeps `sleepSeconds`, then exits with `exitCode`
// (a negative code: killed by that signal).
void writeFakeSendmail(const QString &path, int exitCode, double sleepSeconds = 0);
