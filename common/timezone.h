#pragma once
// The local time zone read once for the process. Without TZ, the C library looks at
// /etc/localtime again (a stat of the file) for every local time it converts, and a list of
// 100 000 rows with dates spends most of its loading time there. With TZ naming the same file the
// zone is read once; a TZ the user set is kept.

namespace qn {

void ReadTimeZoneOnce();

} // namespace qn
