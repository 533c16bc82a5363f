#pragma once
// Signed anchors of the audit's hash chain. The chain alone shows a row changed or removed by
// someone who cannot rewrite the hashes after it; whoever can write the table can. An anchor is a
// line signed with an Ed25519 key kept away from the database server: the chain's length, the hash
// of its last row and the time. A chain cut back, rewritten or re-hashed no longer holds an anchor
// made before, whatever its own hashes say.
//
// The key file: "public=<hex>" and "secret=<hex>" lines, readable by its owner only. An anchors
// file: one line per anchor, "anchor <length> <hash> <time> <public key> <signature>", the
// signature over "quinel-audit-anchor", the length, the hash and the time joined by 0x1F.

#include <QString>
#include <optional>

namespace qndb {
class Connection;
}

namespace qnhost {

struct AnchorCheck {
    bool ok = true;
    int anchors = 0;  // anchors that hold
    int brokenAt = 0; // the line of the first anchor that does not hold (1-based)
    QString reason;
};

class AuditAnchors {
public:
    // Makes a key pair into keyFile (which must not exist, readable by its owner only); answers
    // the public key (hex).
    static QString NewKey(const QString& keyFile);
    // Appends an anchor of the chain as it is now to anchorsFile, signed with the key; answers the
    // line.
    static QString Anchor(qndb::Connection& db, const QString& anchorsFile, const QString& keyFile);
    // Checks every anchor's signature and that the chain still holds each anchor's row at its
    // length with its hash; reads only.
    static AnchorCheck Verify(qndb::Connection& db, const QString& anchorsFile);
};

} // namespace qnhost
