// Ctrl+C during an exam.
#pragma once

namespace qm {

/// The SIGINT handler of exam mode: returns at once, so Ctrl+C has no effect.
void onInterruptSignal(int signalNumber);

/// Directs SIGINT to onInterruptSignal (interrupted system calls resume).
void ignoreInterruptsDuringExam();

}  // namespace qm
