/*
 * Hands out one ReportPlace per process, made on the first call.
 */
#include "config/report_place.h"

namespace qm {

ReportPlace& reportPlace() {
  static ReportPlace place;
  return place;
}

}  // namespace qm
