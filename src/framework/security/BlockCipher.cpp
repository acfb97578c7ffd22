#include "framework/security/BlockCipher.h"

#include <memory>

namespace yondo::detail {

std::optional<Bytes> RunCipher(const EVP_CIPHER* cipher, bool encrypt, ByteView key, ByteView iv,
                               ByteView input, Padding padding) {
    const size_t block = static_cast<size_t>(EVP_CIPHER_get_block_size(cipher));
    Bytes data;
    ByteView in = input;
    if (padding == Padding::Zeros) {
        if (encrypt && input.size() % block != 0) {
            data.assign(input.begin(), input.end());
            data.resize((input.size() / block + 1) * block, 0);
            in = data;
        } else if (!encrypt && input.size() % block != 0) {
            return std::nullopt;
        }
    }
    // OpenSSL takes int lengths.
    if (in.size() > static_cast<size_t>(INT32_MAX) - block) return std::nullopt;

    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        &EVP_CIPHER_CTX_free);
    if (!ctx) return std::nullopt;
    if (EVP_CipherInit_ex2(ctx.get(), cipher, key.data(), iv.data(), encrypt ? 1 : 0, nullptr) != 1)
        return std::nullopt;
    EVP_CIPHER_CTX_set_padding(ctx.get(), padding == Padding::Pkcs7 ? 1 : 0);

    Bytes out(in.size() + block);
    int written = 0;
    int tail = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, in.data(), static_cast<int>(in.size())) !=
        1)
        return std::nullopt;
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1) return std::nullopt;
    out.resize(static_cast<size_t>(written + tail));
    return out;
}

}  // namespace yondo::detail
