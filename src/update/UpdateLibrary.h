// What the program takes from the update's library, which it opens at the first update check:
// the network stack and the signature check are loaded with it, not at the start.
#pragma once

#include "update/Transfers.h"

#include <chrono>
#include <memory>

struct UpdateFunctions {
    // A transfer fails when nothing arrives for `stallLimit`.
    std::unique_ptr<Transfers> (*makeTransfers)(std::chrono::milliseconds stallLimit);
    // True when `signature` is an Ed25519 signature of `message` by `publicKey`.
    bool (*signatureValid)(const QByteArray& message, const QByteArray& signature,
                           const QByteArray& publicKey);
};

// The library's file name, and the one function it is looked up by.
inline constexpr char kUpdateLibrary[] = "libhorch-update.so";
inline constexpr char kUpdateEntry[] = "horch_update_functions";

// Opens the update's library once; nullptr with the reason in `why` when it cannot be had.
const UpdateFunctions* updateFunctions(QString* why = nullptr);
