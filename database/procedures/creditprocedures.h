#pragma once
// A stay's credit (alarm value BEP05, credit limit BEP06, fee limit BEP07) as other saves set it.

#include "database/procedures/recordfields.h"
#include "database/procedures/recordxml.h"

namespace qndb {

// A new stay starts with the alarm value and credit limit the registration read from its patient
// category (the record's BEP05 and BEP06): added to the stay's columns when the record names them.
void AddStayCredit(ProcedureCall& call, const XmlRow& item, RecordColumns& visit);

} // namespace qndb
