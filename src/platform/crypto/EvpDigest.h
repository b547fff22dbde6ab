#pragma once

#include "platform/crypto/Digest.h"

#include <openssl/evp.h>

namespace platform {

// The library's digest for one of ours; shared by the digests and the signatures.
const EVP_MD* evpDigest(DigestAlgorithm algorithm);

} // namespace platform
