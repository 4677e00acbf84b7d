/*
 * Generates a P-256 key, builds a certificate around it, signs it with that same key and writes
 * both to the given folder. The server side takes the in-memory objects through cert() and key(),
 * while a client is handed the path from certFile(). The steps in the constructor depend on each
 * other: name and public key come before the extensions, and the signature comes last because it
 * covers everything set before it.
 */
#pragma once
// A self-signed certificate for 127.0.0.1 made when a test starts, written as PEM files: the
// certificate doubles as the CA file a client must be given to trust it.

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <filesystem>
#include <string>

class TestCertificate {
public:
    explicit TestCertificate(const std::filesystem::path& folder, const std::string& stem = "test-cert") {
        key_ = EVP_EC_gen("P-256");
        cert_ = X509_new();
        // The version field counts from zero, so 2 means X.509 version 3, the one that allows
        // extensions.
        X509_set_version(cert_, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
        // Offsets are in seconds from now: valid since one hour ago, until 24 hours ahead.
        X509_gmtime_adj(X509_getm_notBefore(cert_), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert_), 24 * 3600);
        X509_set_pubkey(cert_, key_);
        X509_NAME* name = X509_get_subject_name(cert_);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // Issuer and subject are the same name, which makes the certificate its own CA.
        X509_set_issuer_name(cert_, name);
        X509V3_CTX v3;
        X509V3_set_ctx_nodb(&v3);
        // The certificate is passed as both issuer and subject, so the "hash" value below can be
        // computed from the public key set earlier.
        X509V3_set_ctx(&v3, cert_, cert_, nullptr, nullptr, 0);
        const std::pair<int, const char*> exts[] = {{NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"},
                                                    {NID_basic_constraints, "critical,CA:TRUE"},
                                                    {NID_subject_key_identifier, "hash"}};
        for (const auto& [nid, value] : exts) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &v3, nid, value);
            // X509_add_ext stores a copy, so the extension is still ours to free; -1 appends it at
            // the end.
            X509_add_ext(cert_, ext, -1);
            X509_EXTENSION_free(ext);
        }
        X509_sign(cert_, key_, EVP_sha256());
        certFile_ = (folder / (stem + ".pem")).string();
        keyFile_ = (folder / (stem + "-key.pem")).string();
        FILE* f = std::fopen(certFile_.c_str(), "w");
        PEM_write_X509(f, cert_);
        std::fclose(f);
        f = std::fopen(keyFile_.c_str(), "w");
        // No cipher is given, so the key is written without a passphrase.
        PEM_write_PrivateKey(f, key_, nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(f);
    }
    ~TestCertificate() {
        X509_free(cert_);
        EVP_PKEY_free(key_);
    }
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    const std::string& certFile() const { return certFile_; }
    const std::string& keyFile() const { return keyFile_; }
    // The pointers stay owned by this object and must not be freed by the caller.
    X509* cert() const { return cert_; }
    EVP_PKEY* key() const { return key_; }

private:
    EVP_PKEY* key_ = nullptr;
    X509* cert_ = nullptr;
    std::string certFile_, keyFile_;
};
