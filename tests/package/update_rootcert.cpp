// Test helper: adds a DER root certificate to the Root stores and checks that
// the chain engine then trusts it.
#include <windows.h>
#include <wincrypt.h>
#include <stdio.h>
#include <vector>

// Reads one certificate file into memory, adds it to the ROOT store of the local machine and of
// the current user, then asks whether its chain passes the base policy. A failure in one store
// doesn't stop the attempt on the other, but the trust check runs only if both succeeded. The exit
// code is 2 for wrong usage, 1 for a failed step or an untrusted chain, and 0 for success.
int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: update_rootcert CERT.der\n");
        return 2;
    }
    FILE* f = fopen(argv[1], "rb");
    if (!f) {
        fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    std::vector<unsigned char> der;
    unsigned char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        der.insert(der.end(), buf, buf + n);
    fclose(f);

    int rc = 0;
    const DWORD where[] = {CERT_SYSTEM_STORE_LOCAL_MACHINE, CERT_SYSTEM_STORE_CURRENT_USER};
    for (DWORD loc : where) {
        HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_SYSTEM_A, 0, 0, loc, "ROOT");
        if (!store) {
            fprintf(stderr, "CertOpenStore failed: %lu\n", GetLastError());
            rc = 1;
            continue;
        }
        // Replacing an existing entry lets the helper run again with the same certificate; a
        // duplicate is no error.
        if (!CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, der.data(),
                                              (DWORD)der.size(), CERT_STORE_ADD_REPLACE_EXISTING,
                                              nullptr)) {
            fprintf(stderr, "CertAddEncodedCertificateToStore failed: %lu\n", GetLastError());
            rc = 1;
        }
        CertCloseStore(store, 0);
    }
    if (rc)
        return rc;

    PCCERT_CONTEXT cert = CertCreateCertificateContext(X509_ASN_ENCODING, der.data(),
                                                       (DWORD)der.size());
    if (!cert) {
        fprintf(stderr, "CertCreateCertificateContext failed: %lu\n", GetLastError());
        return 1;
    }
    CERT_CHAIN_PARA para = {};
    para.cbSize = sizeof para;
    PCCERT_CHAIN_CONTEXT chain = nullptr;
    if (!CertGetCertificateChain(nullptr, cert, nullptr, nullptr, &para, 0, nullptr, &chain)) {
        fprintf(stderr, "CertGetCertificateChain failed: %lu\n", GetLastError());
        CertFreeCertificateContext(cert);
        return 1;
    }
    CERT_CHAIN_POLICY_PARA policy = {};
    policy.cbSize = sizeof policy;
    CERT_CHAIN_POLICY_STATUS status = {};
    status.cbSize = sizeof status;
    // The return value only tells whether the policy could be checked. The verdict is in
    // status.dwError, so both must be tested.
    if (!CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_BASE, chain, &policy, &status) ||
        status.dwError != 0) {
        fprintf(stderr, "certificate not trusted: error 0x%08lx, chain status 0x%08lx\n",
                status.dwError, chain->TrustStatus.dwErrorStatus);
        rc = 1;
    }
    CertFreeCertificateChain(chain);
    CertFreeCertificateContext(cert);
    return rc;
}
