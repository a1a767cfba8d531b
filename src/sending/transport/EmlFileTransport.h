#pragma once

#include "sending/transport/MimeTransport.h"

#include <QString>

// The dry run: every mail is written, as the client would send it after DATA, to
// <folder>/<row, five digits>.eml instead of going out.
class EmlFileTransport final : public MimeTransport
{
public:
    explicit EmlFileTransport(QString folder) : m_folder(std::move(folder)) {}

protected:
    void deliver(const MailJob &job, const MailMessage &message, SendProgress &progress) override;

private:
    QString m_folder;
};
