// The update library's one entry: the program resolves it at run time.
#include "update/NetworkTransfers.h"
#include "update/UpdateLibrary.h"

#include <sodium.h>

namespace {

// Each call builds a new NetworkTransfers with this stall limit, owned by the caller.
std::unique_ptr<Transfers> makeTransfers(std::chrono::milliseconds stallLimit) {
    return std::make_unique<NetworkTransfers>(stallLimit);
}

// Anything malformed is simply not a valid signature.
bool signatureValid(const QByteArray& message, const QByteArray& signature,
                    const QByteArray& publicKey) {
    // The sizes are checked first, because crypto_sign_verify_detached reads fixed lengths from
    // both buffers.
    if (signature.size() != crypto_sign_BYTES || publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    // A negative result means libsodium cannot be used, and then nothing counts as signed.
    if (sodium_init() < 0)
        return false;
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char*>(signature.constData()),
               reinterpret_cast<const unsigned char*>(message.constData()),
               static_cast<unsigned long long>(message.size()),
               reinterpret_cast<const unsigned char*>(publicKey.constData())) == 0;
}

// A static table, so the pointer handed out stays valid for the whole run.
const UpdateFunctions kFunctions{&makeTransfers, &signatureValid};

} // namespace

// extern "C" and default visibility let the name be found as kUpdateEntry.
extern "C" __attribute__((visibility("default"))) const UpdateFunctions* horch_update_functions() {
    return &kFunctions;
}
