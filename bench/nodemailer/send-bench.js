// Sends mails with a 1 MB attachment with nodemailer over implicit TLS, one connection per
// mail, to compare with bench_smtp_send (see bench/compare-smtp.sh, which sets the server up):
//   SMTP_PORT   port of an implicit-TLS server on localhost (required)
//   CA_FILE     PEM of the CA that signed its certificate (required)
//   ATTACHMENT  the file to attach (required)
//   MESSAGES    number of mails (default 200)
//   SMTP_USER, SMTP_PASSWORD  the login (default anna / geheim, as bench_smtp_send)
'use strict';

const fs = require('fs');
const path = require('path');
const nodemailer = require('nodemailer');

function required(name) {
    const value = process.env[name];
    if (!value) {
        console.error(`send-bench.js: ${name} is not set`);
        process.exit(2);
    }
    return value;
}

async function main() {
    const port = Number(required('SMTP_PORT'));
    const ca = fs.readFileSync(required('CA_FILE'));
    const attachment = required('ATTACHMENT');
    const count = Number(process.env.MESSAGES || 200);
    // No pool: every sendMail opens its own connection and closes it, as our client does.
    const transport = nodemailer.createTransport({
        host: 'localhost',
        port,
        secure: true,
        auth: { user: process.env.SMTP_USER || 'anna', pass: process.env.SMTP_PASSWORD || 'geheim' },
        tls: { ca, minVersion: 'TLSv1.2' },
    });

    const start = process.hrtime.bigint();
    for (let i = 0; i < count; ++i) {
        await transport.sendMail({
            from: '"Postello Versand" <versand@example.org>',
            to: `"Anna Schäfer" <anna${i}@example.org>`,
            subject: 'Preisliste für Köln',
            text: `Sehr geehrte Frau Schäfer ${i},\n\nanbei unsere neue Preisliste.\nMit freundlichen Grüßen\n`,
            attachments: [{ filename: path.basename(attachment), path: attachment }],
        });
    }
    const ms = Number(process.hrtime.bigint() - start) / 1e6;
    transport.close();
    console.log(`nodemailer: ${count} mails in ${ms.toFixed(0)} ms (${(count * 1000 / ms).toFixed(1)} mails/s)`);
}

main().catch((error) => {
    console.error(`send-bench.js: ${error.message}`);
    process.exit(1);
});
