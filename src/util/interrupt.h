// Ctrl+C and Ctrl+\ during an exam.
#pragma once

namespace qm {

/// The handler of SIGINT and SIGQUIT in exam mode: returns at once, so Ctrl+C
/// and Ctrl+\ have no effect.
void onInterruptSignal(int signalNumber);

/// Directs SIGINT and SIGQUIT to onInterruptSignal (interrupted system calls
/// resume). Calling it again changes nothing.
void ignoreInterruptsDuringExam();

}  // namespace qm
